/*
 * Turns live objects into JSON in the shape the scene loader reads. DumpScene starts at the
 * world's roots, and DumpObject recurses through children and writes each known component through
 * its registered fields. WriteSceneDump checks the path before it opens the file for real.
 */
#include "platform/scene/SceneDump.h"
#include "platform/scene/Reflection.h"

#include <fstream>

#include "platform/core/World.h"

namespace engine {

namespace {

Json Pose(Vec3 position, Quat rotation, Vec3 scale) {
    Vec3 euler = math::ToEuler(rotation);
    return Json{{"position", FloatsToJson(&position.x, 3)},
                {"rotation", FloatsToJson(&euler.x, 3)},
                {"scale", FloatsToJson(&scale.x, 3)}};
}

// Type and enabled state are written even when nothing differs from the defaults.
Json DumpComponent(const Component& c, const TypeInfo& type, const WriteContext& ctx, DumpValues values) {
    Json j{{"type", type.name}, {"enabled", c.enabled()}};
    const Json& defaults = type.Defaults(ctx);
    for (const FieldInfo* f : type.AllFields()) {
        Json value = f->write(c, ctx);
        if (values == DumpValues::Changed) {
            // Compares the JSON forms of both values. A field with no entry in the defaults is
            // written.
            auto d = defaults.find(f->name);
            if (d != defaults.end() && *d == value) continue;
        }
        j[f->name] = std::move(value);
    }
    return j;
}

}  // namespace

Json DumpObject(const GameObject& object, const WriteContext& ctx, DumpValues values) {
    const Transform& t = object.transform();
    Json j = Pose(t.localPosition(), t.localRotation(), t.localScale());
    j["name"] = object.name;
    j["tag"] = object.tag;
    const int layer = object.layer;
    const std::string& layerName = ctx.world().layers().LayerToName(layer);
    // A layer without a name is written as its number; the loader accepts either form.
    j["layer"] = layerName.empty() ? Json(layer) : Json(layerName);
    j["active"] = object.activeSelf();
    j["world"] = Pose(t.position(), t.rotation(), t.lossyScale());
    Json components = Json::array();
    for (const auto& c : object.components()) {
        // A type scene data does not know could not be loaded back.
        if (const TypeInfo* type = TypeRegistry::Find(typeid(*c))) {
            components.push_back(DumpComponent(*c, *type, ctx, values));
        }
    }
    if (!components.empty()) j["components"] = std::move(components);
    Json children = Json::array();
    // An object being destroyed is left out with everything below it.
    for (const Transform* child : t.children()) {
        if (!child->gameObject().destroying())
            children.push_back(DumpObject(child->gameObject(), ctx, values));
    }
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

Json DumpScene(World& world, DumpValues values) {
    WriteContext ctx(world);
    Json objects = Json::array();
    for (const Transform* root : world.rootTransforms()) {
        if (!root->gameObject().destroying()) objects.push_back(DumpObject(root->gameObject(), ctx, values));
    }
    return Json{{"objects", std::move(objects)}};
}

std::string CheckDumpPath(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return "is a folder";
    // Must be asked before the open below, which creates a missing file; that one is removed again
    // afterwards.
    const bool existed = std::filesystem::exists(file, ec);
    // Appending nothing leaves an existing file as it is.
    if (!std::ofstream(file, std::ios::app)) return "cannot be written";
    if (!existed) std::filesystem::remove(file, ec);
    return {};
}

Status WriteSceneDump(World& world, const std::filesystem::path& file) {
    std::string why = CheckDumpPath(file);
    std::ofstream out;
    // Opening with trunc empties the file, so this happens only once the path has passed the
    // check.
    if (why.empty()) {
        out.open(file, std::ios::out | std::ios::trunc);
        if (out) out << DumpScene(world).dump(1) << '\n';
        // Closing flushes the buffered text, so a write that fails only then, as on a full disk,
        // still shows in the test that follows.
        out.close();
        if (!out) why = "cannot be written";
    }
    if (why.empty()) return Status::Ok();
    return "scene dump " + file.string() + ": " + why;
}

}  // namespace engine
