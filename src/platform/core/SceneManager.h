// The scene manager: which scene is loaded, the build list of scene names, loads asked for now or at the
// next frame (a new scene is built in full before the old one goes), and the persistent objects that
// outlive every load. Game code goes through World.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"

namespace engine {

class GameObject;
class World;

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    void DontDestroyOnLoad(GameObject& object);

    // A requested load happens at the start of the next frame (RunRequestedLoad).
    void Request(int buildIndex);
    void Request(std::string_view name);
    // Frame step 1: the load requested last frame, if any; its error is kept as failedLoad().
    void RunRequestedLoad();
    Status LoadNow(std::string_view name);
    Status LoadNow(int buildIndex);

    const std::optional<std::string>& failedLoad() const { return failedLoad_; }
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const { return sceneIndex_; }
    // Scene names by build index, from data/scenes/build.json (read once).
    const std::vector<std::string>& buildList();

private:
    World& world_;
    std::optional<std::string> pendingName_;
    std::optional<int> pendingIndex_;
    std::optional<std::string> failedLoad_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    std::optional<std::vector<std::string>> buildList_;
};

}  // namespace engine
