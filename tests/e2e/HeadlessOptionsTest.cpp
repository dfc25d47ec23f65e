// The programs' command lines as a player or a bot types them: bad options are refused with one line
// before anything runs, --help prints the usage alone, and a headless run ends by saying what it did.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "E2eSupport.h"

namespace {

using e2e::CountOf;
using e2e::HeadlessCommand;
using e2e::Quote;
using e2e::ReadFile;
using e2e::RunCommand;

// What one run left behind: the status as RunCommand gives it, so -1 stands for a crash and fails
// a check for 0, 1 or 2 alike, and the two streams kept apart so that a test can demand that one
// of them is empty.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// `program` with the test content, a save folder in `dir` and `args` (where FOLDER is `dir` itself and
// FILE a plain file in it).
Outcome RunProgram(const std::string& program, const std::filesystem::path& dir, std::string args) {
    // Written for every run, whether or not args names FILE. The save folder is only named, not
    // made, so if it exists afterwards the program created it.
    const std::string file = (dir / "plain.txt").string();
    std::ofstream(file) << "not a folder\n";
    for (auto [word, path] : {std::pair<std::string, std::string>{"FOLDER", dir.string()}, {"FILE", file}}) {
        // The search goes on past the inserted path, so a folder name that itself holds the word
        // is not replaced over and over. Only the path is quoted: FOLDER/none becomes
        // '<dir>'/none, which the shell joins into one argument.
        for (size_t at = args.find(word); at != std::string::npos; at = args.find(word, at + path.size()))
            args.replace(at, word.size(), Quote(path));
    }
    // args goes in unquoted so that the shell splits it into options. It follows the default
    // --content and --data, which lets a case such as --data FILE give the option a second time.
    const int status =
        RunCommand(Quote(program) + " --content " + Quote(GOBBLE_E2E_DATA_DIR) + " --data " +
                   Quote((dir / "save").string()) + " " + args + " >" + Quote((dir / "out.txt").string()) +
                   " 2>" + Quote((dir / "err.txt").string()));
    // The shell's > empties both files at the start of each run, so a second run in the same
    // folder reads back its own output alone.
    return {status, ReadFile(dir / "out.txt"), ReadFile(dir / "err.txt")};
}

// One row of the table below: args is a piece of shell text for RunProgram, and desktop may be
// left off for rows meant for the headless program.
struct BadOptions {
    const char* name;
    const char* args;
    const char* says;  // in the one error line
    bool desktop = false;
};

// GoogleTest finds this by the argument's type and uses it to show the parameter; without it a
// failure would print the struct's raw bytes.
void PrintTo(const BadOptions& c, std::ostream* os) {
    *os << c.name;
}

class RefusedOptions : public ::testing::TestWithParam<BadOptions> {};

TEST_P(RefusedOptions, ExitWithStatusTwoAndOneLineBeforeAnythingRuns) {
    const BadOptions& c = GetParam();
#ifdef GOBBLE_DESKTOP_EXE
    // The macro exists only in builds that have the desktop game; in the others its rows are
    // skipped and the headless rows still run.
    const std::string program = c.desktop ? GOBBLE_DESKTOP_EXE : GOBBLE_HEADLESS_EXE;
#else
    if (c.desktop) GTEST_SKIP() << "the desktop game is not built";
    const std::string program = GOBBLE_HEADLESS_EXE;
#endif
    // The test's name includes the row's name, so each row gets an empty folder of its own and the
    // check on save cannot see another row's leftovers.
    auto dir = e2e::ScratchDir();
    // A scene that can run comes first, so the row's own options are the only reason to refuse.
    const Outcome run = RunProgram(program, dir, std::string("--scene script_check ") + c.args);
    EXPECT_EQ(run.status, 2) << run.err;
    // Counting line ends also demands that the message is finished with one.
    EXPECT_EQ(CountOf(run.err, "\n"), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "save")) << "refused before the save was opened";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOptions,
    ::testing::Values(
        BadOptions{"FramesBeyondTheRange", "--frames 99999999999999999999", "'99999999999999999999'"},
        BadOptions{"FramesOverAThousandMillion", "--frames 1000000001", "0 to 1000000000"},
        BadOptions{"NegativeFrames", "--frames -1", "'-1'"},
        BadOptions{"FramesWithAFraction", "--frames 2.5", "'2.5'"},
        BadOptions{"FramesWithoutANumber", "--frames", "--frames needs"},
        BadOptions{"SecondsBeyondTheRange", "--seconds 1e300", "'1e300'"},
        BadOptions{"SecondsNotANumber", "--seconds nan", "'nan'"},
        BadOptions{"SecondsInfinite", "--seconds inf", "'inf'"},
        BadOptions{"NegativeSeconds", "--seconds -0.5", "'-0.5'"},
        BadOptions{"FramesAndSeconds", "--frames 5 --seconds 1", "give one"},
        BadOptions{"SceneIndexTooBigForInt", "--scene 99999999999", "'99999999999'"},
        BadOptions{"NegativeSceneIndex", "--scene -3", "'-3'"},
        BadOptions{"SeedTooBig", "--seed 18446744073709551616", "'18446744073709551616'"},
        BadOptions{"NegativeSeed", "--seed -1", "'-1'"},
        BadOptions{"SeedWithTrailingText", "--seed 12abc", "'12abc'"},
        BadOptions{"ScriptIsAFolder", "--script FOLDER", "--script"},
        BadOptions{"LogIsAFolder", "--log FOLDER", "--log"},
        BadOptions{"DataIsAFile", "--data FILE", "is a file, not a folder"},
        BadOptions{"ContentIsMissing", "--content FOLDER/none", "no such folder"},
        BadOptions{"ContentIsAFile", "--content FILE", "no such folder"},
        BadOptions{"UnknownOption", "--fly", "unknown option --fly"},
        BadOptions{"LevelWithoutEdit", "--level 3", "--level is the level to edit: it goes with --edit"},
        BadOptions{"LevelOutOfRange", "--edit --level 0", "--level needs a level number from 1 to 1000"},
        BadOptions{"EditAndBot", "--edit --bot", "--edit and --bot both drive the game: give one"},
        BadOptions{"EditAnotherScene", "--edit", "--edit edits a level of the game scene, not scene 'script_check'"},
        BadOptions{"WidthBeyondTheRange", "--width 99999999999999999999", "'99999999999999999999'", true},
        BadOptions{"HeightTooSmall", "--height 4", "16 to 16384", true},
        BadOptions{"ScreenshotIsAFolder", "--screenshot FOLDER", "--screenshot", true},
        BadOptions{"DesktopFramesBeyondTheRange", "--frames 99999999999999999999", "--frames", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Values at the edges of the ranges are runs like any other.
TEST(HeadlessOptions, ValuesAtTheEdgesRun) {
    struct Case {
        const char* args;
        int status;
        const char* says;  // on stdout (0) or in the error line (1)
    };
    // At 60 frames a second 0.5 s is 30 frames, and one frame, about 0.017 s, prints as 0.0 s. The
    // seed is 2^64 - 1, the largest that fits. Index 77 is a well-formed option, so it fails with
    // status 1 when the scene is looked up, not with the 2 of a refused command line.
    for (const Case& c :
         {Case{"--scene script_check --frames 0", 0, "ran 0 frames"},
          Case{"--scene script_check --seconds 0.5", 0, "ran 30 frames (0.5 s)"},
          Case{"--scene script_check --frames 1 --seed 18446744073709551615", 0, "ran 1 frame (0.0 s)"},
          Case{"--scene 77 --frames 1", 1, "No scene at build index 77"}}) {
        // Every round has the same test name and so the same folder; ScratchDir empties it, and no
        // case starts from the save of the one before.
        auto dir = e2e::ScratchDir();
        const Outcome run = RunProgram(GOBBLE_HEADLESS_EXE, dir, c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.says), std::string::npos) << c.args << "\n"
                                                                                       << run.out << run.err;
    }
}

TEST(HeadlessOptions, HelpPrintsTheUsageAloneAndWinsOverBadOptions) {
    auto dir = e2e::ScratchDir();
    const Outcome help = RunProgram(GOBBLE_HEADLESS_EXE, dir, "--help");
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the start, so this asks that the usage is the very
    // first thing printed.
    EXPECT_EQ(help.out.rfind("usage: gobblerun-headless", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--print-prefs"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    // A bad value stands before -h and an unknown option after it, so help has to win over errors
    // on both sides.
    const Outcome mixed = RunProgram(GOBBLE_HEADLESS_EXE, dir, "--frames many -h --fly");
    EXPECT_EQ(mixed.status, 0);
    EXPECT_EQ(mixed.out, help.out);
    EXPECT_EQ(mixed.err, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "save"));
#ifdef GOBBLE_DESKTOP_EXE
    // The window's program answers before it looks for a display.
    const Outcome desktop = RunProgram(GOBBLE_DESKTOP_EXE, dir, "--width 1 --help");
    EXPECT_EQ(desktop.status, 0);
    EXPECT_EQ(desktop.out.rfind("usage: gobblerun [options]", 0), 0u) << desktop.out;
    EXPECT_NE(desktop.out.find("--screenshot"), std::string::npos) << desktop.out;
    EXPECT_EQ(desktop.err, "");
#endif
}

TEST(HeadlessOptions, ARunEndsWithALineSayingWhatRanAndWhereTheSaveIs) {
    auto dir = e2e::ScratchDir();
    const std::string save = (dir / "save" / "prefs.db").string();
    Outcome run = RunProgram(GOBBLE_HEADLESS_EXE, dir, "--scene script_check --frames 90");
    ASSERT_EQ(run.status, 0) << run.err;
    // Compared whole, so any extra line on stdout fails; 90 frames at 60 a second make 1.5 s.
    EXPECT_EQ(run.out, "ran 90 frames (1.5 s) of scene 'script_check'; save: " + save + "\n");
    // With --print-prefs stdout is the JSON alone, and the line goes to stderr.
    run = RunProgram(GOBBLE_HEADLESS_EXE, dir, "--scene script_check --frames 6 --print-prefs");
    ASSERT_EQ(run.status, 0) << run.err;
    // accept takes the text only if all of it is one JSON value, so a closing line that strayed
    // onto stdout would fail here.
    EXPECT_TRUE(nlohmann::json::accept(run.out)) << run.out;
    EXPECT_NE(run.err.find("ran 6 frames (0.1 s) of scene 'script_check'; save: " + save), std::string::npos)
        << run.err;
}

TEST(HeadlessOptions, APressOfAMissingPathWarnsWithTheScriptLineAndTheRunGoesOn) {
    auto dir = e2e::ScratchDir();
    const std::string script = (dir / "press.txt").string();
    std::ofstream(script) << "# the button is Canvas/Hello\n0.1 press Canvas/Hell\n0.2 press Canvas/Hello\n";
    ASSERT_EQ(
        RunCommand(HeadlessCommand(dir, "--scene script_check --seconds 0.5 --script " + Quote(script)) +
                   " >/dev/null 2>&1"),
        0);
    const std::string log = ReadFile(dir / "log.txt");
    EXPECT_EQ(CountOf(log, "[warning] "), 1) << log;
    // The colon right after Hell matters: the wrong path is the beginning of the right one, and
    // without it a warning about Canvas/Hello would match too.
    EXPECT_NE(log.find("[warning] " + script + " line 2: press Canvas/Hell: no object has that path"),
              std::string::npos)
        << log;
    EXPECT_EQ(CountOf(log, "[info] 你好, Greeter"), 1) << "the right path still clicks\n" << log;
}

// The input script in the README, run on the game scene as its readers would: every press finds its
// object and nothing warns.
TEST(HeadlessOptions, TheReadmeScriptPlaysOnTheGameSceneWithoutWarnings) {
    // An unreadable README gives an empty string here, which then fails at the check for a block
    // instead of passing unnoticed.
    const std::string readme = ReadFile(std::filesystem::path(GOBBLE_SOURCE_DIR) / "README.md");
    // The first fenced block with a press in it.
    std::string block, fenced;
    bool inFence = false;
    std::istringstream lines(readme);
    for (std::string line; block.empty() && std::getline(lines, line);) {
        if (line.rfind("```", 0) == 0) {
            // At a closing fence fenced holds the whole block, and it is kept if it has a press;
            // at an opening fence inFence is still false. Setting block also ends the loop, so
            // later blocks are not read.
            if (inFence && fenced.find(" press ") != std::string::npos) block = fenced;
            inFence = !inFence;
            fenced.clear();
        } else if (inFence) {
            fenced += line + "\n";
        }
    }
    ASSERT_FALSE(block.empty()) << "no script with a press in README.md";
    auto dir = e2e::ScratchDir();
    std::ofstream(dir / "readme.txt") << block;
    // Built by hand because HeadlessCommand is tied to the test content, while this script needs
    // the game's own.
    const std::string command = Quote(GOBBLE_HEADLESS_EXE) + " --content " + Quote(GOBBLE_PROJECT_DATA_DIR) +
                                " --data " + Quote((dir / "save").string()) + " --log " +
                                Quote((dir / "log.txt").string()) + " --scene game --seconds 4 --script " +
                                Quote((dir / "readme.txt").string()) + " >/dev/null 2>&1";
    ASSERT_EQ(RunCommand(command), 0) << ReadFile(dir / "log.txt");
    const std::string log = ReadFile(dir / "log.txt");
    EXPECT_EQ(CountOf(log, "[warning]"), 0) << log;
    // The menu's one diagnostic line is the game's own; nothing else may go wrong.
    EXPECT_EQ(CountOf(log, "[error] currentLevel:0"), 1) << log;
    // Together the two counts say that the single error in the log is the expected one.
    EXPECT_EQ(CountOf(log, "[error]"), 1) << log;
}

}  // namespace
