// gobblerun-headless driven as a bot drives it: a scene, a script of timed input, a log file and the exit
// status.
#include <gtest/gtest.h>

#include "E2eSupport.h"

namespace {

using e2e::CountOf;
using e2e::Headless;
using e2e::Quote;
using e2e::ReadFile;
using e2e::RunCommand;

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
    EXPECT_EQ(CountOf(log, "[info] tick "), 3) << log;
}

TEST(HeadlessScript, PrintPrefsWritesTheSaveAsJson) {
    auto dir = e2e::ScratchDir();
    ASSERT_EQ(RunCommand(Headless(dir, "--scene script_check --frames 2 --print-prefs")), 0);
    const std::string out = ReadFile(dir / "out.txt");
    EXPECT_NE(out.find("{"), std::string::npos) << out;
}

// Errors that stop the game give a non-zero status and say why in the log.
struct FailingRun {
    const char* name;
    const char* args;
    int status;
    const char* logText;  // in the log file ("" when the log is not written yet)
    const char* outText;  // on the console
};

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
    if (auto at = args.find("BAD_SCRIPT"); at != std::string::npos) args.replace(at, 10, Quote(badScript));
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
        FailingRun{"BadFrames", "--frames many", 2, "", "--frames"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
