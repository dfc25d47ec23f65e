// Component types register when the programs call their folders' RegisterTypes(): a type left out of its
// folder's list, or a folder left out of app::RegisterTypes(), would make the content it appears in fail to
// load. These tests find every type the shipped content and the sources name, and ask the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/RegisterTypes.h"
#include "platform/scene/Reflection.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSource = GOBBLE_SOURCE_DIR;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every component type a scene or template names: component entries and the bindings' targets.
void CollectTypes(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto it = j.find("components"); it != j.end() && it->is_array()) {
            for (const auto& c : *it) {
                if (c.is_object() && c.contains("type") && c["type"].is_string()) out.insert(c["type"]);
            }
        }
        if (j.contains("op") && j.contains("component") && j["component"].is_string())
            out.insert(j["component"]);
        for (const auto& [key, value] : j.items()) CollectTypes(value, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectTypes(v, out);
    }
}

TEST(RegisterTypes, EveryTypeTheContentUsesIsRegistered) {
    app::RegisterTypes();
    size_t files = 0;
    for (const char* folder : {"scenes", "resources"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / "data" / folder)) {
            if (entry.path().extension() != ".json") continue;
            nlohmann::json j = nlohmann::json::parse(ReadText(entry.path()), nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << entry.path();
            std::set<std::string> types;
            CollectTypes(j, types);
            for (const std::string& type : types) {
                EXPECT_NE(engine::TypeRegistry::Find(type), nullptr)
                    << entry.path() << " uses '" << type << "', which no folder's RegisterTypes() registers";
            }
            ++files;
        }
    }
    EXPECT_GT(files, 0u) << "no content found under " << kSource / "data";
}

TEST(RegisterTypes, EveryRegistrationBlockInTheSourcesIsListedInItsFolder) {
    app::RegisterTypes();
    const std::regex block(R"(^GOBBLE_REGISTER(_BASE)?\((\w+))");
    size_t blocks = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        if (entry.path().extension() != ".cpp") continue;
        std::istringstream lines(ReadText(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, block)) continue;
            ++blocks;
            EXPECT_NE(engine::TypeRegistry::Find(m[2].str()), nullptr)
                << m[2] << " (" << entry.path() << ") is missing from its folder's RegisterTypes.cpp";
        }
    }
    EXPECT_GT(blocks, 0u);
}

}  // namespace
