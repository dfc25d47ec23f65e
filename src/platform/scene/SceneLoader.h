// Builds objects from JSON scene files and templates: objects with ids, names, tags, layers, active flags,
// placements, children and components with their field values. A build is all or nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Reflection.h"

namespace engine {

class Template;

struct BuildResult {
    std::vector<std::unique_ptr<GameObject>> objects;  // detached: no hooks have run
    std::vector<GameObject*> roots;
    std::string error;  // "<file>: object '<name>' (id N), component 'T', field 'f': what is wrong"
    bool ok() const { return error.empty(); }
};

// A scene file: {"objects": [ ... ]}. References {"scene": path} resolve in the scene being built.
BuildResult LoadObjectsFile(World& world, const std::filesystem::path& file);
// The scene data/scenes/<name>.json of the world's content folder.
BuildResult LoadSceneFile(World& world, std::string_view name);
// One object (a template's root) with its children. References {"scene": path} resolve in the live scene.
BuildResult BuildObjectTree(World& world, const Json& object, const std::string& file, int depth = 0);
// A copy of a template (the same, knowing which template it is, so one that includes itself is caught at
// once).
BuildResult BuildTemplateCopy(World& world, const Template& tmpl);
// Reads and parses a JSON file; on failure `error` names the file and the place.
bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

}  // namespace engine
