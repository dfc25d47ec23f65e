#include "platform/scene/Resources.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneBuild.h"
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

}  // namespace

bool IsSafeContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string Template::name() const {
    if (root_.contains("name") && root_["name"].is_string()) return root_["name"].get<std::string>();
    return base_ ? base_->name() : "GameObject";
}

std::string Template::tag() const {
    if (root_.contains("tag") && root_["tag"].is_string()) return root_["tag"].get<std::string>();
    return base_ ? base_->tag() : "Untagged";
}

Vec3 Template::localPosition() const {
    return ReadVec(root_, "position", base_ ? base_->localPosition() : Vec3(0));
}

Quat Template::localRotation() const {
    if (base_ && !root_.contains("rotation")) return base_->localRotation();
    Vec3 start(0);
    if (base_ && root_["rotation"].is_object()) start = math::ToEuler(base_->localRotation());
    return math::FromEuler(ReadVec(root_, "rotation", start));
}

Vec3 Template::localScale() const {
    return ReadVec(root_, "scale", base_ ? base_->localScale() : Vec3(1));
}

std::filesystem::path Resources::FileFor(std::string_view path) const {
    return contentDir_ / "resources" / (std::string(path) + ".json");
}

const Resources::Entry& Resources::Fetch(std::string_view path) {
    std::string key(path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    Entry entry;
    entry.why = "not found";
    if (!IsSafeContentPath(path)) {
        entry.why = "is not a resource path";
    } else {
        std::filesystem::path file = FileFor(path);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            Json j;
            std::string error;
            if (!ReadJsonFile(file, j, error)) {
                entry.why = error;
                entry.broken = true;
            } else if (!j.is_object() || j.contains("objects")) {
                entry.why = "is not an object template";
            } else {
                auto tmpl = std::make_shared<Template>(key, file.string(), std::move(j));
                const Json& root = tmpl->json();
                if (root.contains("template") && root["template"].is_string()) {
                    // A variant: link its base for the values read without a copy. A loop of variants
                    // is reported when a copy is made.
                    std::string base = root["template"].get<std::string>();
                    if (std::find(fetching_.begin(), fetching_.end(), base) == fetching_.end() &&
                        base != key) {
                        fetching_.push_back(key);
                        tmpl->base_ = Fetch(base).tmpl;
                        fetching_.pop_back();
                    }
                }
                entry.tmpl = std::move(tmpl);
                entry.why.clear();
            }
        }
    }
    return cache_.emplace(std::move(key), std::move(entry)).first->second;
}

std::shared_ptr<const Template> Resources::Lookup(std::string_view path, std::string& why) {
    const Entry& e = Fetch(path);
    why = e.broken ? "is broken: " + e.why : e.why;
    return e.tmpl;
}

std::shared_ptr<const Template> Resources::Load(std::string_view path) {
    const Entry& e = Fetch(path);
    if (e.broken) Log::Error(e.why);
    return e.tmpl;
}

GameObject* Instantiate(World& world, const Template& tmpl, const InstantiateParams& params) {
    BuildResult built = BuildTemplateCopy(world, tmpl);
    if (built.ok() && built.roots.size() != 1)
        built.error = tmpl.file() + ": a template must have one root object";
    if (!built.ok()) {
        Log::Error(built.error);
        return nullptr;
    }
    GameObject* root = built.roots.front();
    Transform& t = root->transform();
    if (params.position) {
        t.SetLocalPosition(params.parent ? params.parent->InverseTransformPoint(*params.position)
                                         : *params.position);
    }
    if (params.rotation) {
        t.SetLocalRotation(params.parent ? glm::inverse(params.parent->rotation()) * *params.rotation
                                         : *params.rotation);
    }
    Adopt(world, std::move(built.objects), built.roots, params.parent);
    return root;
}

Status FieldCodec<Prefab>::Read(const Json& j, Prefab& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return std::nullopt;
    }
    if (!j.is_string()) return "expected a template path, got " + JsonTypeName(j);
    std::string path = j.get<std::string>();
    std::string why;
    auto tmpl = ctx.resources().Lookup(path, why);
    if (!tmpl) return "template '" + path + "' " + why;
    out.path = path;
    out.tmpl = std::move(tmpl);
    return std::nullopt;
}

}  // namespace engine
