#include "platform/scene/Resources.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace engine {

namespace {
Vec3 ReadVec(const Json& j, const char* key, Vec3 fallback) {
    if (!j.contains(key)) return fallback;
    Vec3 v = fallback;
    if (ReadFloats(j[key], &v.x, 3, "xyz")) return fallback;
    return v;
}

// Resource paths are relative names inside the content folder; nothing may climb out of it.
bool SafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

std::string Template::name() const {
    return root_.contains("name") && root_["name"].is_string() ? root_["name"].get<std::string>() : "GameObject";
}

std::string Template::tag() const {
    return root_.contains("tag") && root_["tag"].is_string() ? root_["tag"].get<std::string>() : "Untagged";
}

Vec3 Template::localPosition() const { return ReadVec(root_, "position", Vec3(0)); }

Quat Template::localRotation() const { return math::FromEuler(ReadVec(root_, "rotation", Vec3(0))); }

Vec3 Template::localScale() const { return ReadVec(root_, "scale", Vec3(1)); }

std::filesystem::path Resources::FileFor(std::string_view path) const {
    return contentDir_ / "resources" / (std::string(path) + ".json");
}

std::shared_ptr<const Template> Resources::Load(std::string_view path) {
    std::string key(path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::shared_ptr<const Template> result;
    if (SafeResourcePath(path)) {
        std::filesystem::path file = FileFor(path);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            Json j;
            std::string error;
            if (!ReadJsonFile(file, j, error)) {
                Log::Error(error);
            } else if (j.is_object() && !j.contains("objects")) {
                result = std::make_shared<Template>(key, file.string(), std::move(j));
            }
        }
    }
    cache_[key] = result;
    return result;
}

GameObject* Instantiate(World& world, const Template& tmpl, const InstantiateParams& params) {
    BuildResult built = BuildObjectTree(world, tmpl.json(), tmpl.file());
    if (!built.ok()) {
        Log::Error(built.error);
        return nullptr;
    }
    GameObject* root = built.roots.front();
    Transform& t = root->transform();
    if (params.position || params.rotation) {
        Vec3 pos = params.position.value_or(Vec3(0));
        Quat rot = params.rotation.value_or(math::Identity());
        if (params.parent) {
            t.SetLocalPosition(params.parent->InverseTransformPoint(pos));
            t.SetLocalRotation(glm::inverse(params.parent->rotation()) * rot);
        } else {
            t.SetLocalPosition(pos);
            t.SetLocalRotation(rot);
        }
    }
    world.Adopt(std::move(built.objects), built.roots, params.parent);
    return root;
}

std::optional<std::string> FieldCodec<Prefab>::Read(const Json& j, Prefab& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return std::nullopt;
    }
    if (!j.is_string()) return "expected a template path, got " + JsonTypeName(j);
    std::string path = j.get<std::string>();
    auto tmpl = ctx.resources().Load(path);
    if (!tmpl) return "template '" + path + "' not found";
    out.path = path;
    out.tmpl = std::move(tmpl);
    return std::nullopt;
}

}  // namespace engine
