/*
 * Compares modification times with the stamps kept for registered files, and swaps in new content
 * only after it has been read or built on trial. Scene() and Watch() record a stamp as they
 * register a file; Poll() then goes through templates, whose changes the resource store finds
 * itself, then scenes, then files with a reload callback. A refused scene keeps its old JSON but
 * takes the new stamp.
 */
#include "platform/scene/ContentWatcher.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"

namespace engine {

namespace {
void Reloaded(const std::filesystem::path& file) { Log::Info("reloaded " + file.string()); }

// `why` names the file itself when it comes from the reader or the builder.
void Refused(const std::filesystem::path& file, const std::string& why) {
    std::string text = why.find(file.string()) == std::string::npos ? file.string() + ": " + why : why;
    Log::Error(text + " (not reloaded: the content loaded before stays)");
}
}  // namespace

ContentWatcher::ContentWatcher(World& world) : world_(world) {}

ContentWatcher::Stamp ContentWatcher::StampOf(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file, or one whose time cannot be read, keeps the default stamp, so going away and
    // coming back both compare as changes.
    Stamp s;
    auto time = std::filesystem::last_write_time(file, ec);
    if (!ec) {
        s.exists = true;
        s.time = time;
    }
    return s;
}

void ContentWatcher::Watch(std::filesystem::path file, std::function<std::optional<std::string>()> reload) {
    Stamp stamp = StampOf(file);
    // Registering does not call `reload`, and registering the same file again replaces its earlier
    // callback and stamp.
    others_[std::move(file)] = Other{stamp, std::move(reload)};
}

const Json* ContentWatcher::Scene(const std::filesystem::path& file, std::string& error) {
    if (auto it = scenes_.find(file); it != scenes_.end()) return &it->second.json;
    // Taken before the read, so a write that lands in between shows as a change at the next Poll.
    Stamp stamp = StampOf(file);
    Json json;
    if (!ReadJsonFile(file, json, error)) return nullptr;
    // Map nodes do not move, so the returned pointer stays valid as other scenes are added; Poll
    // assigns new JSON into the same object.
    return &scenes_.emplace(file, SceneFile{stamp, std::move(json)}).first->second.json;
}

std::vector<std::filesystem::path> ContentWatcher::Poll() {
    std::vector<std::filesystem::path> done;
    Resources& resources = world_.resources();
    for (const std::string& path : resources.ChangedTemplates()) {
        const std::filesystem::path file = resources.FileFor(path);
        std::string why;
        std::shared_ptr<Template> fresh = resources.ReadTemplate(path, why);
        if (fresh) {
            // Copied once off scene, so a layout that reads well but cannot be built is refused too.
            BuildResult trial = BuildTemplateCopy(world_, *fresh);
            if (!trial.ok()) {
                why = trial.error;
                fresh.reset();
            }
        }
        if (fresh) {
            Reloaded(file);
            done.push_back(file);
        } else {
            Refused(file, why);
        }
        // Called for refused templates too, with a null pointer in place of the new content.
        resources.Replace(path, std::move(fresh));
    }
    for (auto& [file, scene] : scenes_) {
        const Stamp now = StampOf(file);
        if (now == scene.stamp) continue;
        scene.stamp = now;
        Json json;
        std::string why;
        if (ReadJsonFile(file, json, why)) {
            BuildResult trial = BuildSceneJson(world_, json, file.string());
            if (!trial.ok()) why = trial.error;
        }
        if (!why.empty()) {
            Refused(file, why);
            continue;
        }
        scene.json = std::move(json);
        Reloaded(file);
        done.push_back(file);
    }
    for (auto& [file, other] : others_) {
        const Stamp now = StampOf(file);
        if (now == other.stamp) continue;
        // Stored before `reload` runs, so a failing file waits for another change.
        other.stamp = now;
        if (auto why = other.reload()) {
            Refused(file, *why);
            continue;
        }
        Reloaded(file);
        done.push_back(file);
    }
    return done;
}

}  // namespace engine
