// Builds objects from JSON scene files and templates: objects with ids, names, tags, layers, active flags,
// placements, children and components with their field values. A build is all or nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Reflection.h"

namespace engine {

struct BuildResult {
    std::vector<std::unique_ptr<GameObject>> objects;  // detached: no hooks have run
    std::vector<GameObject*> roots;
    std::string error;  // "<file>: object '<name>' (id N), component 'T', field 'f': what is wrong"
    bool ok() const { return error.empty(); }
};

// A scene file: {"objects": [ ... ]}.
BuildResult LoadObjectsFile(World& world, const std::filesystem::path& file);
// One object (a template's root) with its children.
BuildResult BuildObjectTree(World& world, const Json& object, const std::string& file, int depth = 0);
// Reads and parses a JSON file; on failure `error` names the file and the place.
bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

}  // namespace engine
