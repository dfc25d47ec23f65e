// Live reload: while the game runs with --watch, a content file changed on disk is read again.
//
// `world.resources().Watch(world)` starts it (the --watch option does); `world.resources().watcher()`
// gives it, null when not watching. Watched: every template the resource store holds (layouts included),
// every scene file loaded since watching began, and any other file registered with Watch() (a table and
// the code that reads it). A scene load (each level start is one) polls first, so a change is played
// from the next level on; an editor calls Poll() itself, once a frame, to see a change at once.
//
// Each changed file is read again and checked before it replaces what was loaded: a template is also
// copied once off scene and a scene file built once, the copies thrown away. One info line
// "reloaded <file>" for each that loads; one error line naming the file for one that does not, whose old
// content then stays in use (and which is not read again until it changes once more). A template
// reloads in place: copies made from then on, through any field or variant that holds it, are of the
// new content; objects already in the scene stay as they are.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Reflection.h"

namespace engine {

class World;

class ContentWatcher {
public:
    explicit ContentWatcher(World& world);

    // Reads `file` again when it changes; `reload` returns the error text when it does not load (what was
    // loaded before must then stay in use).
    void Watch(std::filesystem::path file, std::function<std::optional<std::string>()> reload);

    // Reloads every watched file whose modification time changed since it was read (or that appeared or
    // went away) and returns those that loaded, in a fixed order (templates, scenes, the rest).
    std::vector<std::filesystem::path> Poll();

    // A scene file's JSON as last read well: read now when not yet seen (nullptr with `error` when it does
    // not read), afterwards only when Poll sees it change.
    const Json* Scene(const std::filesystem::path& file, std::string& error);

private:
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type time{};
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& file);

    struct Other {
        Stamp stamp;
        std::function<std::optional<std::string>()> reload;
    };
    struct SceneFile {
        Stamp stamp;
        Json json;
    };

    World& world_;
    std::map<std::filesystem::path, Other> others_;
    std::map<std::filesystem::path, SceneFile> scenes_;
};

}  // namespace engine
