// What the recorder writes plays back to the same input, frame for frame, and a recorded script's header
// gives the seed, scene and length back unless the command line says otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/AppOptions.h"
#include "app/common/InputRecorder.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "tutorial/Tutorials.h"

using namespace engine;

namespace {

// One frame of input as the game reads it.
std::string Snapshot(const Input& input) {
    // One string holds everything compared, so a mismatch prints both states in full.
    // std::to_string writes six decimals, which means coordinates that lost digits in the file
    // show up as a difference.
    std::string s;
    for (const Touch& t : input.touches()) {
        s += "touch " + std::to_string(t.fingerId) + " " + std::to_string(static_cast<int>(t.phase)) + " " +
             std::to_string(t.position.x) + "," + std::to_string(t.position.y) + " d" +
             std::to_string(t.deltaPosition.x) + "," + std::to_string(t.deltaPosition.y) + "; ";
    }
    // Only the keys that the test presses are looked at, so a key added to its frames has to be
    // added here as well. The marks are "v" for went down, "=" for held and "^" for came up.
    for (KeyCode k : {KeyCode::Escape, KeyCode::A, KeyCode::Alpha1}) {
        s += std::string(KeyName(k)) + (input.GetKeyDown(k) ? "v" : "") + (input.GetKey(k) ? "=" : "") +
             (input.GetKeyUp(k) ? "^" : "") + " ";
    }
    for (const std::string& p : input.buttonPresses()) s += "press " + p + "; ";
    return s + "text '" + input.inputString() + "'";
}

// The process id keeps test processes that run at the same time from writing to each other's
// files.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / (std::to_string(getpid()) + "-" + name);
}

// The test has two halves. The first pushes events into a live world, keeping a snapshot of each
// frame while the recorder writes. The second loads the file into a new world and compares its
// snapshots with the kept ones.
TEST(InputRecorder, WhatItWritesReplaysToTheSameInputEveryFrame) {
    // Per frame, the events a person's device would push before it.
    const std::vector<std::function<void(Input&)>> frames = {
        [](Input& in) {
            in.PushTouchDown(0, {100.25f, 200.5f});
        },
        [](Input& in) {
            // This number has no exact binary form, so the file must keep enough digits to bring
            // back the same position and the same delta.
            in.PushTouchMove(0, {133.3333f, 200.5f});
        },
        [](Input& in) {
            in.PushTouchMove(0, {150, 260});
            // Down and up arrive before the same frame, so the recording must not lose a key that
            // is never held across a frame.
            in.PushKeyDown(KeyCode::Escape);
            in.PushKeyUp(KeyCode::Escape);
        },
        // A second finger that goes down and up between two frames.
        [](Input& in) {
            in.PushTouchDown(1, {500, 500});
            in.PushTouchUp(1, {510, 505});
            in.PushKeyDown(KeyCode::A);
        },
        [](Input& in) { in.PushButtonPress("Canvas/Menu/StartButton"); },
        [](Input&) {},
        [](Input& in) {
            // The first finger has been down since frame 1, across the second finger's short touch
            // and an empty frame, and lifts only here in frame 7.
            in.PushTouchUp(0, {150, 270});
            in.PushText("hi there");
        },
        [](Input& in) { in.PushKeyUp(KeyCode::A); },
        [](Input& in) {
            in.PushTouchDown(2, {1, 2});
        },
        [](Input& in) {
            // A cancelled touch ends in another phase than a lifted one, and the snapshot includes
            // the phase. The key pressed next to it is never released, so the replay must still
            // hold it in the last, empty frame.
            in.PushTouchCancel(2);
            in.PushKeyDown(KeyCode::Alpha1);
        },
        [](Input&) {},
    };
    const std::filesystem::path file = TempFile("recorded.txt");
    std::vector<std::string> live;
    {
        // The block ends the recorder and its world before the file is loaded, so the replay
        // shares nothing with them except the file.
        World world;
        app::AppOptions options;
        options.seed = 42;
        app::InputRecorder recorder(file.string(), options, "game");
        ASSERT_TRUE(recorder.ok());
        Input& input = Input::Of(world);
        for (size_t f = 0; f < frames.size(); ++f) {
            // The order matters: the events are pushed, the frame takes them in, and only then do
            // the snapshot and the recorder see them. Frames are numbered from 1 for the recorder,
            // hence f + 1.
            frames[f](input);
            world.Frame();
            live.push_back(Snapshot(input));
            recorder.AfterFrame(input, f + 1);
        }
        recorder.Finish(frames.size());
    }
    std::string error;
    auto script = InputScript::LoadFile(file, error);
    ASSERT_TRUE(script) << error;
    World world;
    Input& input = Input::Of(world);
    input.SetScript(std::move(*script));
    for (size_t f = 0; f < frames.size(); ++f) {
        world.Frame();
        EXPECT_EQ(Snapshot(input), live[f]) << "frame " << f + 1;
    }
}

// A recorded hold is written when the key comes up, after lines of later frames: each command falls due by
// its own time or frame wherever it stands in the file, and those due in one frame keep the file's order.
TEST(InputRecorder, ScriptCommandsFallDueByTheirTimeWhateverTheirPlaceInTheFile) {
    std::string error;
    auto script = InputScript::Parse(
        "f3 press C\n"
        "0.05 press D\n"
        "f1 press B\n"
        "0 press A\n"
        "f2 press E\n"
        "0.0333333 press F\n",
        error);
    ASSERT_TRUE(script) << error;
    World world;
    Input& input = Input::Of(world);
    input.SetScript(std::move(*script));
    // A frame lasts a sixtieth of a second and the first one stands at time 0. So 0 falls in frame
    // 1, 0.0333333 (2/60) in frame 3 and 0.05 (3/60) in frame 4. In frame 1, B comes before A
    // because its line stands earlier in the file, and in frame 3 C comes before F for the same
    // reason.
    const std::vector<std::string> want = {"press B; press A; ", "press E; ", "press C; press F; ",
                                           "press D; ", ""};
    for (size_t f = 0; f < want.size(); ++f) {
        world.Frame();
        std::string got;
        for (const std::string& p : input.buttonPresses()) got += "press " + p + "; ";
        EXPECT_EQ(got, want[f]) << "frame " << f + 1;
    }
    // The fifth frame got no input, and by then the script must count as finished.
    EXPECT_FALSE(input.scriptRunning());
}

struct Header {
    const char* what;
    bool fromCommandLine;
};

class RecordedHeader : public ::testing::TestWithParam<Header> {};

TEST_P(RecordedHeader, FillsInWhatTheCommandLineLeftOut) {
    // The two cases use different file names, so neither can read the header written by the other.
    const std::filesystem::path file =
        TempFile(std::string("header-") + (GetParam().fromCommandLine ? "cli" : "file"));
    // One header line stands after the command, so the header must be picked up wherever it is in
    // the file. None of the three lines counts as a command.
    std::ofstream(file) << "# seed 9\n# scene game\nf1 tap 1 1\n# frames 12\n";
    app::AppOptions options;
    options.scriptFile = file.string();
    if (GetParam().fromCommandLine) {
        // The seed given is 0, which looks the same as one not given. The separate flag is what
        // keeps the file's 9 from replacing it.
        options.seed = 0;
        options.seedGiven = true;
        options.scene = "demo";
        // The length is given in seconds while the file gives it in frames. The file's frames must
        // then stay unset, or the run would have two lengths.
        options.seconds = 2.0;
    }
    std::optional<InputScript> script;
    ASSERT_TRUE(app::ReadScript(options, script));
    ASSERT_TRUE(script);
    EXPECT_EQ(script->commandCount(), 1u);
    if (GetParam().fromCommandLine) {
        EXPECT_EQ(options.seed, 0u);
        EXPECT_EQ(options.scene, "demo");
        EXPECT_FALSE(options.frames) << "--seconds gave the length";
    } else {
        EXPECT_EQ(options.seed, 9u);
        EXPECT_EQ(options.scene, "game");
        // frames is optional, and an empty optional never equals 12, so this also checks that a
        // value was set.
        EXPECT_EQ(options.frames, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RecordedHeader,
                         ::testing::Values(Header{"from the file", false},
                                           Header{"from the command line", true}),
                         [](const ::testing::TestParamInfo<Header>& info) {
                             return info.param.fromCommandLine ? "CommandLineWins" : "FileFillsIn";
                         });

// "# save tutorials-seen" makes the save a returning player's before the first scene loads, in either
// program, and a run recorded from such a script asks for the same save.
TEST(ScriptSaveHeader, MarksEveryTutorialSeenAndIsRecordedAgain) {
    // The run without the header is the control: it shows that the flags are set by the header and
    // are not there from the start.
    for (const bool header : {true, false}) {
        const std::filesystem::path dir = TempFile(header ? "seen" : "fresh");
        // Clears what an earlier process with the same id may have left, since an old save would
        // already hold flags.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "run.txt")
            << "# scene game\n"
            << (header ? "# save tutorials-seen\n" : "") << "1 press Canvas/Menu/StartButton\n";
        app::AppOptions options;
        options.scriptFile = (dir / "run.txt").string();
        options.dataDir = (dir / "save").string();
        std::optional<InputScript> script;
        ASSERT_TRUE(app::ReadScript(options, script));
        {
            std::unique_ptr<World> world = app::MakeWorld(options);
            // Goes through the game's own table, so a tutorial added there is covered without a
            // change here.
            for (const Tutorials::Entry& entry : Tutorials::kTable)
                EXPECT_EQ(world->prefs().GetInt(entry.savedFlag, 0), header ? 1 : 0)
                    << entry.savedFlag << (header ? " with" : " without") << " the header";
            app::InputRecorder recorder((dir / "again.txt").string(), options, "game");
            // No frame was recorded, so the file consists of what the recorder writes by itself.
            // That is enough, because the request for the save belongs to the header.
            recorder.Finish(1);
        }
        // Starts from default options, so tutorialsSeen can have come only from the recorded file.
        app::AppOptions replay;
        replay.scriptFile = (dir / "again.txt").string();
        ASSERT_TRUE(app::ReadScript(replay, script));
        EXPECT_EQ(replay.tutorialsSeen, header) << "the recording asks for the save it started from";
    }
}

}  // namespace
