/*
 * Finds object templates by path, keeps each lookup result in a cache, and makes placed copies of
 * them. Fetch answers from the cache or calls Read, which parses the file and, for a variant,
 * calls Fetch again for its base. Load and Lookup hand out the cached template, and Instantiate
 * builds a copy from one. For files that change while running, ChangedTemplates compares saved
 * time stamps, ReadTemplate reads afresh, and Replace puts the result into the cache.
 */
#include "platform/scene/Resources.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/World.h"
#include "platform/scene/ContentWatcher.h"
#include "platform/scene/SceneLoader.h"

namespace engine {

// Checks one part between slashes per turn. "a/" fails because the part after its last slash is
// empty, and "a//b" fails on its middle part.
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

// A variant that sets no name asks its base, which may ask its own, down to the built-in default.
std::string Template::name() const {
    if (root_.hasName) return root_.name;
    return base_ ? base_->name() : "GameObject";
}

std::string Template::tag() const {
    if (root_.hasTag) return root_.tag;
    return base_ ? base_->tag() : "Untagged";
}

// Merges member by member: {"y": 2} over a base at (1, 5, 3) gives (1, 2, 3).
Vec3 Template::localPosition() const { return root_.position.Over(base_ ? base_->localPosition() : Vec3(0)); }

Quat Template::localRotation() const {
    // With no rotation of its own, a variant takes the base's quaternion as it is. Only a partial
    // rotation needs the trip through Euler angles.
    if (base_ && !root_.rotation.given) return base_->localRotation();
    return math::FromEuler(root_.rotation.Over(base_ ? math::ToEuler(base_->localRotation()) : Vec3(0)));
}

Vec3 Template::localScale() const { return root_.scale.Over(base_ ? base_->localScale() : Vec3(1)); }

// Reads the file again at each call, so the result can be newer than root_. A failed read gives a
// null value and drops the error.
Json Template::json() const {
    Json j;
    std::string error;
    if (!ReadJsonFile(file_, j, error)) return Json();
    return j;
}

std::filesystem::path Resources::FileFor(std::string_view path) const {
    return contentDir_ / "resources" / (std::string(path) + ".json");
}

namespace {
// No value means the time could not be read, as for a missing file. Two such results compare
// equal, so a file that stays missing doesn't count as changed.
std::optional<std::filesystem::file_time_type> StampOf(const std::filesystem::path& file) {
    std::error_code ec;
    auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return time;
}
}  // namespace

Resources::Resources(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
Resources::~Resources() = default;

// Does not store the entry itself, but linking a variant can add its base to the cache.
Resources::Entry Resources::Read(const std::string& key) {
    Entry entry;
    entry.why = "not found";
    if (!IsSafeContentPath(key)) {
        entry.why = "is not a resource path";
        return entry;
    }
    std::filesystem::path file = FileFor(key);
    // Taken before the file is read: an edit during the read then leaves an older stamp here, and
    // ChangedTemplates still reports it.
    entry.stamp = StampOf(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return entry;
    Json j;
    std::string error;
    if (!ReadJsonFile(file, j, error)) {
        entry.why = error;
        entry.broken = true;
    } else if (!j.is_object() || j.contains("objects")) {
        entry.why = "is not an object template";
    } else {
        auto tmpl = std::make_shared<Template>(key, file.string(), j);
        // Frees the parsed document before Fetch may go on to read a whole chain of bases.
        j = Json();
        if (tmpl->root().isCopy) {
            // A variant: link its base for the values read without a copy. A loop of variants is
            // reported when a copy is made.
            const std::string& base = tmpl->root().templatePath;
            // If A copies B and B copies A, reading A puts A in fetching_, so B finds it there and
            // stays without a base instead of recursing forever. A template naming itself is
            // caught by the key test, as its key isn't in the list yet.
            if (std::find(fetching_.begin(), fetching_.end(), base) == fetching_.end() && base != key) {
                fetching_.push_back(key);
                tmpl->base_ = Fetch(base).tmpl;
                fetching_.pop_back();
            }
        }
        entry.tmpl = std::move(tmpl);
        entry.why.clear();
    }
    return entry;
}

// Failures are cached too, so a missing file isn't looked for again on the next call.
const Resources::Entry& Resources::Fetch(std::string_view path) {
    std::string key(path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    Entry entry = Read(key);
    return cache_.emplace(std::move(key), std::move(entry)).first->second;
}

ContentWatcher& Resources::Watch(World& world) {
    if (!watcher_) watcher_ = std::make_unique<ContentWatcher>(world);
    return *watcher_;
}

std::vector<std::string> Resources::ChangedTemplates() const {
    std::vector<std::string> changed;
    for (const auto& [path, entry] : cache_) {
        // Rejected paths are cached as failures as well, and must not be turned into file names
        // here.
        if (!IsSafeContentPath(path)) continue;
        if (StampOf(FileFor(path)) != entry.stamp) changed.push_back(path);
    }
    std::sort(changed.begin(), changed.end());
    return changed;
}

std::shared_ptr<Template> Resources::ReadTemplate(std::string_view path, std::string& why) {
    Entry entry = Read(std::string(path));
    why = entry.why;
    return entry.tmpl;
}

void Resources::Replace(const std::string& path, std::shared_ptr<Template> fresh) {
    auto it = cache_.find(path);
    if (it == cache_.end()) return;
    Entry& entry = it->second;
    entry.stamp = StampOf(FileFor(path));
    // After a failed read only the stamp moves on, so the old template stays in use and the same
    // bad file isn't reported again.
    if (!fresh) return;
    // Assigns into the existing Template, so everyone already holding a pointer to it sees the new
    // content.
    if (entry.tmpl) {
        *entry.tmpl = std::move(*fresh);
    } else {
        entry.tmpl = std::move(fresh);
    }
    entry.why.clear();
    entry.broken = false;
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
        // With an unrotated, unscaled parent at (10, 0, 0), a requested (12, 0, 0) becomes local
        // (2, 0, 0).
        t.SetLocalPosition(params.parent ? params.parent->InverseTransformPoint(*params.position)
                                         : *params.position);
    }
    if (params.rotation) {
        t.SetLocalRotation(params.parent ? glm::inverse(params.parent->rotation()) * *params.rotation
                                         : *params.rotation);
    }
    // Comes after placement, so the objects join the world with the root already in its final
    // pose.
    Adopt(world, std::move(built.objects), built.roots, params.parent);
    return root;
}

// A failed read leaves `out` untouched and returns the reason for the caller to report.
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
