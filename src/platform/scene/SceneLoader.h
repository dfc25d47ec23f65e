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

// One object entry of scene or template data, read once into the form objects are built from: header
// values as numbers and strings, component types and fields looked up, only field values kept as JSON.
// A template keeps this instead of its JSON document. Problems found while reading are kept in the entry
// and fail the build that reaches it, with the same error a build from the JSON would give.
struct ProtoField {
    const FieldInfo* field = nullptr;  // null: no such field, and `value` holds the name written
    Json value;
};

struct ProtoComponent {
    const TypeInfo* type = nullptr;
    int8_t enabled = -1;  // -1: not given
    std::vector<ProtoField> fields;
};

// Members of a position, rotation or scale that an entry gives (bit 0 x, 1 y, 2 z).
struct ProtoVec {
    Vec3 value{0};
    uint8_t given = 0;
    Vec3 Over(Vec3 v) const {
        for (int i = 0; i < 3; ++i) {
            if (given & (1u << i)) v[i] = value[i];
        }
        return v;
    }
};

struct ObjectProto;

// What an entry has that most do not.
struct ProtoExtra {
    Json layer;
    Json parent;
    bool hasLayer = false, hasParent = false;
    std::string fatal;  // a problem found before any object is made: the whole error
    std::string error;  // a problem of the object's own values: the error after the object's place
    std::vector<std::pair<std::string, ObjectProto>> overrides;  // by path below a copy's root
};

struct ObjectProto {
    std::string name;          // the entry's name, else its template's path, else "GameObject"
    std::string tag;
    std::string templatePath;  // a copy of that template
    ProtoVec position, rotation, scale;
    int64_t id = 0;
    bool hasName = false, hasTag = false, isCopy = false, hasId = false;
    int8_t active = -1;  // -1: not given
    std::vector<ProtoComponent> components;
    std::vector<ObjectProto> children;
    std::unique_ptr<ProtoExtra> extra;

    ProtoExtra& More() {
        if (!extra) extra = std::make_unique<ProtoExtra>();
        return *extra;
    }
};

// Reads one object entry and its children; `file` names it in the errors kept.
ObjectProto ReadObjectProto(const Json& entry, const std::string& file);

struct BuildResult {
    std::vector<std::unique_ptr<GameObject>> objects;  // detached: no hooks have run
    std::vector<GameObject*> roots;
    std::string error;  // "<file>: object '<name>' (id N), component 'T', field 'f': what is wrong"
    bool ok() const { return error.empty(); }
};

// A scene file: {"objects": [ ... ]}. References {"scene": path} resolve in the scene being built.
BuildResult LoadObjectsFile(World& world, const std::filesystem::path& file);
// A scene file's JSON, already read from `file`.
BuildResult BuildSceneJson(World& world, const Json& scene, const std::string& file);
// The scene data/scenes/<name>.json of the world's content folder. While the content is watched
// (ContentWatcher.h) it first reloads what changed and builds from the scene file as last read well.
BuildResult LoadSceneFile(World& world, std::string_view name);
// One object (a template's root) with its children. References {"scene": path} resolve in the live scene.
BuildResult BuildObjectTree(World& world, const Json& object, const std::string& file, int depth = 0);
BuildResult BuildObjectTree(World& world, const ObjectProto& object, const std::string& file);
// A copy of a template (the same, knowing which template it is, so one that includes itself is caught at
// once).
BuildResult BuildTemplateCopy(World& world, const Template& tmpl);
// Reads and parses a JSON file; on failure `error` names the file and the place.
bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

}  // namespace engine
