// A throw-away content folder (scenes/, resources/ and a copy of the game's tables/) for one test, removed when the test ends, and deep
// object chains to fill it with.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/World.h"

namespace scenetest {

class ContentFolder {
public:
    ContentFolder() {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "content";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir_ = std::filesystem::temp_directory_path() /
               ("gobble-scene-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "resources");
        // The game's tables come along: a content folder without them is not one the game can play.
        std::filesystem::copy(std::filesystem::path(GOBBLE_SOURCE_DIR) / "data" / "tables", dir_ / "tables",
                              std::filesystem::copy_options::recursive);
    }
    ~ContentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // Options for a world that reads this folder.
    engine::WorldOptions Options() const {
        engine::WorldOptions options;
        options.contentDir = dir_;
        return options;
    }

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Paths are appended piece by piece: inlined, a chain of + makes GCC 12 at -O3 warn falsely.
    void Scene(const std::string& name, const std::string& text) const {
        std::string file = "scenes/";
        Write(file.append(name).append(".json"), text);
    }
    void Template(const std::string& path, const std::string& text) const {
        std::string file = "resources/";
        Write(file.append(path).append(".json"), text);
    }

private:
    std::filesystem::path dir_;
};

// `levels` objects "Level1", "Level2", ..., each the only child of the one before, around `innermost`.
inline std::string Chain(int levels, const std::string& innermost = R"({"name": "Leaf"})") {
    std::string s;
    for (int i = 1; i <= levels; ++i) s += R"({"name": "Level)" + std::to_string(i) + R"(", "children": [)";
    s += innermost;
    for (int i = 1; i <= levels; ++i) s += "]}";
    return s;
}

}  // namespace scenetest
