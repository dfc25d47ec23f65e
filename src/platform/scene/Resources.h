// The resource store: object templates by path ("NewLevelsMain/Level3" is
// data/resources/NewLevelsMain/Level3.json), loaded once and cached, and the copies made of them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Reflection.h"

namespace engine {

// A stored object (with children and components) of which copies are made at run time. Its root's name,
// tag and placement can be read without making a copy (for a variant, whose root is a copy of another
// template, the values it does not set come from that template).
class Template {
public:
    Template(std::string path, std::string file, Json root)
        : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    const Json& json() const { return root_; }
    std::string name() const;
    std::string tag() const;
    Vec3 localPosition() const;
    Quat localRotation() const;
    Vec3 localScale() const;

private:
    friend class Resources;
    std::string path_;
    std::string file_;
    Json root_;
    std::shared_ptr<const Template> base_;  // the template a variant's root copies
};

// A path of names inside the content folder ("NewLevelsMain/Level3"): no empty part, no "." or "..",
// not absolute, no backslash, so nothing can climb out of the folder.
bool IsSafeContentPath(std::string_view path);

class Resources {
public:
    explicit Resources(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
    // The template at that path, or nullptr when there is none or the file is not an object template.
    // A file that cannot be parsed also logs one error naming it, at each call.
    std::shared_ptr<const Template> Load(std::string_view path);
    // The same without logging: on nullptr `why` says what is wrong ("not found", "is not an object
    // template", or the file's parse error with its line and column).
    std::shared_ptr<const Template> Lookup(std::string_view path, std::string& why);
    const std::filesystem::path& contentDir() const { return contentDir_; }
    // The file a resource path names.
    std::filesystem::path FileFor(std::string_view path) const;

private:
    struct Entry {
        std::shared_ptr<const Template> tmpl;
        std::string why;
        bool broken = false;
    };
    const Entry& Fetch(std::string_view path);

    std::filesystem::path contentDir_;
    std::vector<std::string> fetching_;  // variants being linked to their base, against a loop
    std::unordered_map<std::string, Entry> cache_;
};

// Where a copy goes. Without a position or rotation the copy keeps the template's local placement (under
// `parent` when given). A given position or rotation is a world pose that the copy keeps under `parent`;
// its local scale stays the template's.
struct InstantiateParams {
    Transform* parent = nullptr;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
};

// Makes a copy with fresh ids (references inside the copy resolve inside the copy), then runs its creation
// and enable hooks before returning. Bad data logs one error naming the file, object and field, and
// returns nullptr with nothing left in the scene.
GameObject* Instantiate(World& world, const Template& tmpl, const InstantiateParams& params = {});
inline GameObject* Instantiate(World& world, const Template& tmpl, Transform* parent) {
    return Instantiate(world, tmpl, InstantiateParams{parent, std::nullopt, std::nullopt});
}
// A copy's component of type T (a component used as the template).
template <class T>
T* InstantiateComponent(World& world, const Template& tmpl, const InstantiateParams& params = {}) {
    GameObject* root = Instantiate(world, tmpl, params);
    return root ? root->GetComponent<T>() : nullptr;
}

// A template named in scene data by its path: "Effects/Crunch".
struct Prefab {
    std::string path;
    std::shared_ptr<const Template> tmpl;
    explicit operator bool() const { return tmpl != nullptr; }
    const Template* operator->() const { return tmpl.get(); }
    const Template& operator*() const { return *tmpl; }
};

template <>
struct FieldKindOf<Prefab> {
    static constexpr FieldKind kind = FieldKind::Template;
};
template <>
struct FieldCodec<Prefab> {
    static Status Read(const Json& j, Prefab& out, LoadContext& ctx);
    static Json Write(const Prefab& value, const WriteContext&) {
        return value.tmpl ? Json(value.path) : Json(nullptr);
    }
};

// Any other asset named by its path (clips, materials, sprites): kept as the path for the backends.
struct AssetPath {
    std::string path;
    bool empty() const { return path.empty(); }
};

template <>
struct FieldKindOf<AssetPath> {
    static constexpr FieldKind kind = FieldKind::Asset;
};
template <>
struct FieldCodec<AssetPath> {
    static Status Read(const Json& j, AssetPath& out, LoadContext&) {
        if (j.is_null()) {
            out.path.clear();
            return std::nullopt;
        }
        if (!j.is_string()) return "expected an asset path, got " + JsonTypeName(j);
        out.path = j.get<std::string>();
        return std::nullopt;
    }
    static Json Write(const AssetPath& value, const WriteContext&) {
        return value.empty() ? Json(nullptr) : Json(value.path);
    }
};

}  // namespace engine
