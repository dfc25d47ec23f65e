// Scratch folders that tests make under the temporary folder: each is removed when its test ends having
// passed (a failing test's folder stays, with the save, the log and the output to look at), so a day of
// suite runs does not fill the disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace test_support {

class ScratchCleanup : public ::testing::EmptyTestEventListener {
public:
    // Removes `dir` when the running test ends, if it passed.
    static void RemoveAfterTest(const std::filesystem::path& dir) {
        static ScratchCleanup* const cleanup = [] {
            auto* c = new ScratchCleanup;
            ::testing::UnitTest::GetInstance()->listeners().Append(c);  // gtest owns it from here
            return c;
        }();
        cleanup->dirs_.push_back(dir);
    }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result() && info.result()->Passed()) {
            for (const std::filesystem::path& dir : dirs_) {
                std::error_code ignored;
                std::filesystem::remove_all(dir, ignored);
            }
        }
        dirs_.clear();
    }

private:
    std::vector<std::filesystem::path> dirs_;
};

}  // namespace test_support
