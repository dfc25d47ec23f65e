// gobblerun-headless driven as a bot drives it: a scene, a script of timed input, a log file and the exit
// status.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "E2eSupport.h"

namespace {

using e2e::CountOf;
using e2e::Headless;
using e2e::Quote;
using e2e::ReadFile;
using e2e::RunCommand;

// The script makes three attempts on the button, and the greeting count tells them apart: 2 means
// the press and the tap clicked. A third greeting would mean the drag had clicked as well, and a
// single one that the press or the tap was lost.
TEST(HeadlessScript, PressByPathAndTapBothClickTheButtonAndTheDragMissesIt) {
    auto dir = e2e::ScratchDir();
    const std::string script = std::string(GOBBLE_E2E_DATA_DIR) + "/scripts/press_and_tap.txt";
    ASSERT_EQ(RunCommand(Headless(dir, "--scene script_check --seconds 1.5 --script " + Quote(script))), 0)
        << ReadFile(dir / "out.txt");
    const std::string log = ReadFile(dir / "log.txt");
    EXPECT_EQ(CountOf(log, "[info] 你好, Greeter"), 2) << log;
    EXPECT_EQ(CountOf(log, "[error]"), 0) << log;
}

TEST(HeadlessScript, SecondsRunsThatMuchGameTime) {
    auto dir = e2e::ScratchDir();
    // The clock ticks at 0, 0.5 and 1.0 s: 1.3 s of frames holds three ticks and not a fourth.
    ASSERT_EQ(RunCommand(Headless(dir, "--scene script_check --seconds 1.3")), 0)
        << ReadFile(dir / "out.txt");
    const std::string log = ReadFile(dir / "log.txt");
    // The exact count bounds the run from both sides: a run that stops before 1.0 s logs fewer
    // ticks, and one that reaches 1.5 s logs a fourth.
    EXPECT_EQ(CountOf(log, "[info] tick "), 3) << log;
}

TEST(HeadlessScript, PrintPrefsWritesTheSaveAsJson) {
    auto dir = e2e::ScratchDir();
    ASSERT_EQ(RunCommand(Headless(dir, "--scene script_check --frames 2 --print-prefs")), 0);
    const std::string out = ReadFile(dir / "out.txt");
    // An opening brace on the console is all that is required here; which keys are saved is not
    // checked.
    EXPECT_NE(out.find("{"), std::string::npos) << out;
}

// The object at "A/B/C" in a scene dump, or nullptr.
const nlohmann::json* DumpedObject(const nlohmann::json& dump, const std::string& path) {
    // The result points into `dump`, so the caller must keep that document alive and unchanged
    // while using it. The dump must have an "objects" list.
    const nlohmann::json* list = &dump["objects"];
    const nlohmann::json* found = nullptr;
    // Takes one name per pass. For "PlayerPath/Player" (17 characters) the first pass ends at the
    // slash, 10, and the next starts at 11. There the search finds no slash, `min` turns npos into
    // 17, and start becomes 18, which ends the loop.
    for (size_t start = 0; start <= path.size();) {
        size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        found = nullptr;
        for (const auto& o : *list) {
            // There is no break, so among siblings of the same name the last one wins.
            if (o["name"] == name) found = &o;
        }
        if (!found) return nullptr;
        if (found->contains("children")) list = &(*found)["children"];
        start = slash + 1;
    }
    return found;
}

TEST(HeadlessScript, DumpWritesTheSceneAsTheScriptedRunLeftIt) {
    auto dir = e2e::ScratchDir();
    const std::string data = GOBBLE_PROJECT_DATA_DIR;
    // Each run dumps to a file named after it, so the second does not overwrite the first. The
    // lambda returns a value, which rules out ASSERT macros inside it; failures are recorded with
    // EXPECT and the caller checks the result.
    auto run = [&](const std::string& name, const std::string& args) {
        const std::string file = (dir / (name + ".json")).string();
        EXPECT_EQ(RunCommand(Headless(
                      dir, "--content " + Quote(data) + " --scene game " + args + " --dump " + Quote(file))),
                  0)
            << ReadFile(dir / "out.txt");
        // With exceptions turned off, a missing or broken dump comes back as a discarded value
        // instead of throwing, which the assertions after both runs catch.
        return nlohmann::json::parse(ReadFile(file), nullptr, false);
    };
    // A single frame with no script gives the untouched scene as the baseline for the comparisons
    // below.
    const nlohmann::json before = run("before", "--frames 1");
    const nlohmann::json after =
        run("after", "--seconds 6 --script " + Quote(data + "/scripts/first_run.txt"));
    ASSERT_FALSE(before.is_discarded());
    ASSERT_FALSE(after.is_discarded());

    // Both positions come from the same object, and index 2 is z, the direction of the track. The
    // gain must exceed 10 units, so a small drift does not pass for running.
    const nlohmann::json* start = DumpedObject(before, "PlayerPath/Player");
    const nlohmann::json* end = DumpedObject(after, "PlayerPath/Player");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    // Pressing Start sets the player running down the track.
    EXPECT_GT((*end)["world"]["position"][2].get<double>(),
              (*start)["world"]["position"][2].get<double>() + 10)
        << (*end)["world"].dump();
    EXPECT_EQ((*DumpedObject(before, "Canvas/Menu"))["active"], true);
    EXPECT_EQ((*DumpedObject(after, "Canvas/Menu"))["active"], false);

    const nlohmann::json* button = DumpedObject(after, "Canvas/Menu/StartButton");
    ASSERT_NE(button, nullptr);
    // Without this flag, a button that had lost its Button component would pass, because the loop
    // would check nothing.
    bool found = false;
    for (const auto& c : (*button)["components"]) {
        if (c["type"] != "Button") continue;
        found = true;
        // The target is compared as a whole object, so an extra key beside "scene" fails too.
        EXPECT_EQ(c["onClick"][0]["target"], nlohmann::json({{"scene", "ScoreUI"}})) << c.dump();
        EXPECT_EQ(c["onClick"][0]["op"], "OnStart");
    }
    EXPECT_TRUE(found) << button->dump();
}

TEST(HeadlessScript, DeeplyNestedSceneDataFailsWithOneLine) {
    auto dir = e2e::ScratchDir();
    std::filesystem::create_directories(dir / "content" / "scenes");
    // Builds the scene as text, without recursion. chain(1) gives {"objects": [{"name": "L1",
    // "children": [{"name": "Leaf"}]}]}, so each level nests one object and one array. It writes
    // no line breaks.
    auto chain = [](int levels) {
        std::string s = "{\"objects\": [";
        for (int i = 1; i <= levels; ++i) s += "{\"name\": \"L" + std::to_string(i) + "\", \"children\": [";
        s += "{\"name\": \"Leaf\"}";
        for (int i = 1; i <= levels; ++i) s += "]}";
        return s + "]}";
    };
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the app reads it. The folders must exist by then, as a stream does not create them.
    std::ofstream(dir / "content" / "scenes" / "deep.json") << chain(300);
    std::ofstream(dir / "content" / "scenes" / "deeper.json") << chain(20000);
    const std::string content = Quote((dir / "content").string());
    for (const char* scene : {"deep", "deeper"}) {
        EXPECT_EQ(RunCommand(Headless(dir, "--content " + content + " --scene " + scene + " --frames 2")), 1)
            << scene << ReadFile(dir / "out.txt");
        const std::string log = ReadFile(dir / "log.txt");
        // Both passes use the same log.txt, so exactly one error on the second pass also requires
        // that the log holds only the latest run.
        EXPECT_EQ(CountOf(log, "[error]"), 1) << log;
        EXPECT_NE(log.find(std::string(scene) + ".json: "), std::string::npos) << log;
        EXPECT_NE(log.find("nested more than"), std::string::npos) << log;
    }
    EXPECT_NE(ReadFile(dir / "log.txt").find("deeper.json: line 1"), std::string::npos);
}

// Errors that stop the game give a non-zero status and say why in the log.
struct FailingRun {
    const char* name;
    const char* args;
    // In the cases below, 1 stands for a scene that cannot be loaded, and 2 for a bad option,
    // script or dump path.
    int status;
    const char* logText;  // in the log file ("" when the log is not written yet)
    const char* outText;  // on the console
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const FailingRun& c, std::ostream* os) {
    *os << c.name;
}

class HeadlessFailure : public ::testing::TestWithParam<FailingRun> {};

TEST_P(HeadlessFailure, ExitsNonZeroAndSaysWhy) {
    const FailingRun& c = GetParam();
    auto dir = e2e::ScratchDir();
    std::string args = c.args;
    const std::string badScript = (dir / "bad.txt").string();
    std::ofstream(badScript) << "0.5 tap 10 10\n1.0 jump 3\n";
    // The case table is built before the scratch folder exists, so paths are filled in here. The
    // lengths 10 and 7 are those of the two placeholders.
    if (auto at = args.find("BAD_SCRIPT"); at != std::string::npos) args.replace(at, 10, Quote(badScript));
    // Replaced without quotes so that a suffix can follow: SCRATCH/no/such/dump.json becomes a
    // path below the scratch folder.
    if (auto at = args.find("SCRATCH"); at != std::string::npos) args.replace(at, 7, dir.string());
    EXPECT_EQ(RunCommand(Headless(dir, args)), c.status);
    EXPECT_NE(ReadFile(dir / "log.txt").find(c.logText), std::string::npos) << ReadFile(dir / "log.txt");
    EXPECT_NE(ReadFile(dir / "out.txt").find(c.outText), std::string::npos) << ReadFile(dir / "out.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessFailure,
    ::testing::Values(
        FailingRun{"MissingScene", "--scene no_such_scene --frames 5", 1, "no_such_scene", "no_such_scene"},
        FailingRun{"BadScript", "--scene script_check --frames 5 --script BAD_SCRIPT", 2, "line 2", "line 2"},
        FailingRun{"UnknownOption", "--scene script_check --fly", 2, "", "unknown option --fly"},
        FailingRun{"BadFrames", "--frames many", 2, "", "--frames"},
        FailingRun{"DumpIntoAFolder", "--scene script_check --frames 2 --dump SCRATCH", 2, "", "is a folder"},
        FailingRun{"DumpIntoNoFolder", "--scene script_check --frames 2 --dump SCRATCH/no/such/dump.json", 2,
                   "", "cannot be written"}),
    [](const auto& info) { return std::string(info.param.name); });

// A script speaking for the native side: its messages reach "TovReceive", the app prints the handler each
// one went to, and a malformed one is only an error line.
TEST(HeadlessNative, AScriptedMessageReachesTheReceiverAndNamesItsHandler) {
    auto dir = e2e::ScratchDir();
    const auto script = dir / "native.txt";
    // Four forms of "type": the number 7 and the string "13" are both accepted, 7.5 is rejected,
    // and 4 with an empty message adds neither a handler line nor a type error.
    std::ofstream(script)
        << "f2 native TovReceive recieveMessageFromAndroid {\"type\": 7, \"msg\": \"1\"}\n"
           "f3 native TovReceive recieveMessageFromAndroid {\"type\": \"13\", \"msg\": "
           "\"True_false_x\"}\n"
           "f4 native TovReceive recieveMessageFromAndroid {\"type\": 7.5, \"msg\": \"1\"}\n"
           "f5 native TovReceive recieveMessageFromAndroid {\"type\": 4, \"msg\": \"\"}\n";
    ASSERT_EQ(e2e::RunCommand(e2e::Headless(
                  dir, "--scene script_check --frames 8 --script " + e2e::Quote(script.string()))),
              0)
        << e2e::ReadFile(dir / "out.txt");
    const std::string out = e2e::ReadFile(dir / "out.txt");
    EXPECT_EQ(e2e::CountOf(out, "native: TovReceive -> "), 2) << out;
    // Searching for both lines as one string also checks their order and that nothing is printed
    // between them. "True_false_x" arrives as (true, false): the case of the letters does not
    // matter and the third part is not shown.
    EXPECT_NE(
        out.find("native: TovReceive -> OnRewardVideo(1)\nnative: TovReceive -> OnBlockedWordsResult(true, "
                 "false)\n"),
        std::string::npos)
        << out;
    const std::string log = e2e::ReadFile(dir / "log.txt");
    EXPECT_EQ(
        e2e::CountOf(log, "[error] TovReceive: message dropped: field \"type\" is not a 32-bit integer"), 1)
        << log;
}

// A content folder with a bad table does not start: exit status 1 and one error line naming the file,
// the row and the field; the same folder with the shipped tables plays.
TEST(HeadlessTables, ABadTableStopsTheStartWithOneLineNamingItsRow) {
    auto dir = e2e::ScratchDir();
    const auto content = dir / "content";
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "scenes" / "empty.json") << "{\"objects\": []}";
    std::filesystem::copy(std::filesystem::path(GOBBLE_PROJECT_DATA_DIR) / "tables", content / "tables");
    const std::string run = "--content " + e2e::Quote(content.string()) + " --scene empty --frames 2";
    ASSERT_EQ(e2e::RunCommand(e2e::Headless(dir, run)), 0) << e2e::ReadFile(dir / "out.txt");

    const auto boss = content / "tables" / "boss.json";
    std::string text = e2e::ReadFile(boss);
    const std::string row = "\"levels\": [2], \"template\": \"random\", \"scale\": 6,";
    ASSERT_NE(text.find(row), std::string::npos);
    text.replace(text.find(row), row.size(), "\"levels\": [2], \"template\": \"random\", \"scale\": 0,");
    std::ofstream(boss) << text;
    EXPECT_EQ(e2e::RunCommand(e2e::Headless(dir, run)), 1) << e2e::ReadFile(dir / "out.txt");
    const std::string log = e2e::ReadFile(dir / "log.txt");
    EXPECT_EQ(e2e::CountOf(log, "[error]"), 1) << log;
    EXPECT_NE(log.find(boss.string() + ": row 3 (levels [2]): \"scale\": 0 is not above 0"),
              std::string::npos)
        << log;
}

}  // namespace
