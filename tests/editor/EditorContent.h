// A content folder for the editor's tests: the shipped data seen through links, with Level1's beat list
// from tests/data/editor and its layout written from it by the small stand-in generator there. Saves
// replace the folder's own Level1.txt and Level1.json, never the shipped ones.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/RunTool.h"

namespace editor_test {

namespace fs = std::filesystem;

// The shipped content: $GOBBLE_DATA (the tests' environment names the source tree's), else the source
// tree's data/.
inline fs::path SourceData() {
    const char* env = std::getenv("GOBBLE_DATA");
    return env && *env ? fs::path(env) : fs::path(GOBBLE_SOURCE_DIR) / "data";
}

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EditorContent {
public:
    EditorContent() {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() / ("gobble-editor-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        // Every folder linked but the two a save writes into, which are folders of links themselves.
        Mirror(SourceData(), dir_, {"resources", "layouts"});
        Mirror(SourceData() / "resources", dir_ / "resources", {"NewLevelsMain"});
        Mirror(SourceData() / "resources" / "NewLevelsMain", dir_ / "resources" / "NewLevelsMain", {"Level1.json"});
        fs::create_directories(dir_ / "layouts");
        fs::copy_file(fs::path(GOBBLE_TEST_DATA_DIR) / "editor" / "Level1.txt", dir_ / "layouts" / "Level1.txt");
        std::vector<std::string> argv = Generator();
        for (const char* a : {"--data", dir_.c_str(), "--only", "Level1"}) argv.push_back(a);
        const editor::ToolResult r = editor::RunTool(argv);
        EXPECT_TRUE(r.ok()) << r.output;
    }
    ~EditorContent() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    EditorContent(const EditorContent&) = delete;
    EditorContent& operator=(const EditorContent&) = delete;

    const fs::path& dir() const { return dir_; }
    fs::path ListFile() const { return dir_ / "layouts" / "Level1.txt"; }
    fs::path LayoutFile() const { return dir_ / "resources" / "NewLevelsMain" / "Level1.json"; }
    // The stand-in generator with its fixed arguments.
    static std::vector<std::string> Generator() {
        return {"python3", (fs::path(GOBBLE_TEST_DATA_DIR) / "editor" / "make_fixture_layout.py").string(), "--base",
                SourceData().string()};
    }

private:
    static void Mirror(const fs::path& from, const fs::path& to, const std::vector<std::string>& except) {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (std::find(except.begin(), except.end(), name) != except.end()) continue;
            fs::create_symlink(entry.path(), to / name);
        }
    }
    fs::path dir_;
};

}  // namespace editor_test
