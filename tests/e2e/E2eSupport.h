// Helpers for the end-to-end tests: a scratch folder per test, running a program with environment
// settings, and reading back the log it wrote.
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

namespace e2e {

inline std::filesystem::path ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("gobble-e2e-" + std::to_string(getpid()) + "-" + info->name());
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

// Runs `command` (already quoted) through the shell; the program's exit status, or -1 when it did not
// exit normally (a crash, a sanitizer abort).
inline int RunCommand(const std::string& command) {
    int raw = std::system(command.c_str());
    if (raw == -1 || !WIFEXITED(raw)) return -1;
    return WEXITSTATUS(raw);
}

// The headless app on the test content, saving and logging into `dir` (save/, log.txt), with `args`
// after; the command leaves stdout and stderr to the caller.
inline std::string HeadlessCommand(const std::filesystem::path& dir, const std::string& args) {
    return Quote(GOBBLE_HEADLESS_EXE) + " --content " + Quote(GOBBLE_E2E_DATA_DIR) + " --data " +
           Quote((dir / "save").string()) + " --log " + Quote((dir / "log.txt").string()) + " " + args;
}

// The same with stdout and stderr together in dir/out.txt.
inline std::string Headless(const std::filesystem::path& dir, const std::string& args) {
    return HeadlessCommand(dir, args) + " >" + Quote((dir / "out.txt").string()) + " 2>&1";
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline int CountOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

}  // namespace e2e
