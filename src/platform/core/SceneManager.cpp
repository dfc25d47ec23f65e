/*
 * Loads scenes by name or build index, at once or through a single pending request that the next
 * frame takes. A valid index becomes a name, and the load by name builds the new scene detached,
 * unloads the non-persistent roots, then adopts the build. Errors found before the unload leave
 * the current scene in place.
 */
#include "platform/core/SceneManager.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneTree.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/core/NulBytes.h"

namespace engine {

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent()) object.transform().SetParent(nullptr, true);
    object.persistent_ = true;
}

const std::vector<std::string>& SceneManager::buildList() {
    if (buildList_) return *buildList_;
    // The empty list is stored before reading, so a missing or malformed file is tried once and
    // then counts as no scenes.
    buildList_.emplace();
    std::filesystem::path file = world_.contentDir() / "scenes" / "build.json";
    std::ifstream in(file);
    if (!in) return *buildList_;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto nul = NulByteError(text)) {
        Log::Error(file.string() + ": " + *nul);
        return *buildList_;
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::Error(file.string() + ": expected an object with a \"scenes\" array of names");
        return *buildList_;
    }
    // Entries that are not strings take no index: ["a", 5, "b"] puts b at 1.
    for (const auto& s : j["scenes"]) {
        if (s.is_string()) buildList_->push_back(s.get<std::string>());
    }
    return *buildList_;
}

void SceneManager::Request(int buildIndex) {
    pendingName_.reset();
    pendingIndex_ = buildIndex;
}

void SceneManager::Request(std::string_view name) {
    pendingIndex_.reset();
    pendingName_ = std::string(name);
}

void SceneManager::RunRequestedLoad() {
    if (!pendingName_ && !pendingIndex_) return;
    auto name = std::move(pendingName_);
    auto index = pendingIndex_;
    // A moved-from optional still holds a value, hence the reset. Doing it before the load also
    // keeps any request made by the new scene's hooks.
    pendingName_.reset();
    pendingIndex_.reset();
    failedLoad_ = name ? LoadNow(*name) : LoadNow(*index);
}

Status SceneManager::LoadNow(int buildIndex) {
    const auto& list = buildList();
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) {
        std::string err = "No scene at build index " + std::to_string(buildIndex);
        Log::Error(err);
        return err;
    }
    return LoadNow(list[static_cast<size_t>(buildIndex)]);
}

Status SceneManager::LoadNow(std::string_view name) {
    if (world_.inGameCall()) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of + here.
        std::string text = "LoadSceneNow(\"";
        text.append(name).append("\") called from a hook: it loads at the next frame");
        Log::Warning(text);
        Request(name);
        // No error here means the request was accepted; a later failure shows up in failedLoad().
        return std::nullopt;
    }
    // The new scene is built in full before the old one goes: with bad data the old one keeps running.
    BuildResult built = LoadSceneFile(world_, name);
    if (!built.ok()) {
        Log::Error(built.error);
        return built.error;
    }
    GameCallScope guard(world_);
    world_.sceneTree().UnloadNonPersistent();
    // Name and index are set before Adopt, so the new scene's Awake and enable hooks already read
    // them.
    sceneName_ = std::string(name);
    sceneIndex_ = -1;
    const auto& list = buildList();
    // The loop runs to the end: a name listed twice gets its last index, and an unlisted one keeps
    // -1.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) sceneIndex_ = static_cast<int>(i);
    }
    Adopt(world_, std::move(built.objects), built.roots, nullptr);
    return std::nullopt;
}

}  // namespace engine
