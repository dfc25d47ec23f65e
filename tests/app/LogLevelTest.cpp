// --log-level hides the lower log levels on stderr (the game's own error diagnostics included, with
// "none"), while the --log file keeps every line.
#include <gtest/gtest.h>

#include <string>

#include "app/AppRun.h"

namespace {

using apptest::Headless;
using apptest::Quote;
using apptest::ReadText;
using apptest::Scratch;

// Each row pairs an option with what stderr must show. Leaving the option out is expected to
// behave like "info".
struct Level {
    const char* option;  // empty: not given
    bool info, error;    // what stderr shows: the game's info lines, its "currentLevel:" error line
};

class LogLevel : public ::testing::TestWithParam<Level> {};

TEST_P(LogLevel, HidesTheLowerLevelsOnStderrOnly) {
    auto dir = Scratch();
    // An empty option adds nothing to the command line, so that row tests the default.
    const std::string option = *GetParam().option ? std::string(" --log-level ") + GetParam().option : "";
    auto run = Headless(dir, dir / "save",
                        "--scene game --frames 2 --log " + Quote((dir / "log.txt").string()) + option);
    ASSERT_EQ(run.status, 0) << run.err;
    // The search result is turned into a bool and compared with the table, so a line that should
    // be hidden but appears fails just like a missing one.
    EXPECT_EQ(run.err.find("[info] ") != std::string::npos, GetParam().info) << run.err;
    EXPECT_EQ(run.err.find("[error] currentLevel:0") != std::string::npos, GetParam().error) << run.err;
    const std::string log = ReadText(dir / "log.txt");
    // These two checks do not depend on the row: even with "none" the file must hold both the info
    // and the error line.
    EXPECT_NE(log.find("[info] "), std::string::npos) << log;
    EXPECT_NE(log.find("[error] currentLevel:0"), std::string::npos) << log;
    EXPECT_NE(run.out.find("ran 2 frames"), std::string::npos) << "the summary is no log line: " << run.out;
}

// An empty string is no valid test name, so the row without an option is called "unset".
INSTANTIATE_TEST_SUITE_P(Table, LogLevel,
                         ::testing::Values(Level{"", true, true}, Level{"info", true, true},
                                           Level{"warning", false, true}, Level{"error", false, true},
                                           Level{"none", false, false}),
                         [](const auto& info) { return *info.param.option ? info.param.option : "unset"; });

TEST(LogLevelOption, AnUnknownLevelIsRefusedWithOneLine) {
    auto dir = Scratch();
    // A wrong level and a missing one must both give the message that lists the valid choices, and
    // status 2.
    for (const char* args : {"--log-level loud", "--log-level"}) {
        auto run = Headless(dir, dir / "save", args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.err.find("--log-level needs info, warning, error or none"), std::string::npos)
            << run.err;
    }
}

}  // namespace
