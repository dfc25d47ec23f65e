// Running gobblerun-headless from a test: a scratch folder per test, the program on the shipped content
// with its save there, and what it printed.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScratchCleanup.h"

namespace apptest {

inline std::filesystem::path Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("gobble-app-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    test_support::ScratchCleanup::RemoveAfterTest(dir);
    return dir;
}

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Run {
    int status = -1;  // -1: did not exit normally (a crash, a sanitizer abort)
    std::string out;  // stdout
    std::string err;  // stderr
};

// The headless app on the shipped content with `args`, saving into `save`.
inline Run Headless(const std::filesystem::path& dir, const std::filesystem::path& save,
                    const std::string& args) {
    static int n = 0;
    const std::filesystem::path out = dir / ("out" + std::to_string(n) + ".txt");
    const std::filesystem::path err = dir / ("err" + std::to_string(n++) + ".txt");
    const std::string command = Quote(GOBBLE_HEADLESS_EXE) + " --content " +
                                Quote(GOBBLE_SOURCE_DIR "/data") + " --data " + Quote(save.string()) + " " +
                                args + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    Run run;
    const int raw = std::system(command.c_str());
    run.status = raw == -1 || !WIFEXITED(raw) ? -1 : WEXITSTATUS(raw);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

}  // namespace apptest
