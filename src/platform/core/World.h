// The world: the small façade game code talks to. It owns the scene tree (objects, hierarchy, lifecycle,
// deferred destroy), the scheduler (sequences, delayed calls), the scene manager (loads, build list,
// persistent objects) and the service registry, and runs the frame loop in its fixed order.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Sequence.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/core/Status.h"
#include "platform/core/Time.h"

namespace engine {

class Random;
class Clock;
class Prefs;
class Resources;
class SceneManager;
class SceneTree;
class Scheduler;

// Marks a stretch in which engine code calls game code (hooks, sequence steps, invokes, contacts, UI
// and native callbacks). Inside it a scene cannot be swapped out: LoadSceneNow becomes a request for
// the next frame, so no callback frees the objects whose code is running.
class GameCallScope {
public:
    explicit GameCallScope(World& world);
    ~GameCallScope();
    GameCallScope(const GameCallScope&) = delete;
    GameCallScope& operator=(const GameCallScope&) = delete;

private:
    World& world_;
};

struct WorldOptions {
    // Game content: data/scenes, data/resources. Empty: $GOBBLE_DATA, else the source tree's data folder.
    std::filesystem::path contentDir;
    // Headless runs use a fixed frame time so they are reproducible.
    float fixedFrameTime = 1.0f / 60.0f;
    // Game seconds per physics step.
    float fixedStep = Time::kFixedDeltaTime;
    // The longest frame the loop accepts from a real clock.
    float maxFrameTime = 0.1f;
    uint64_t seed = 0;
    // The save store; an in-memory store when none is given. Shared, so that the world's header needs no
    // more of the store than its name (the preference store stands beside the core, not under it).
    std::shared_ptr<Prefs> prefs;
    // The most objects one scene load or template copy may build, the objects of every template copied
    // in counted: far above the largest level (a few thousand), it stops templates that copy each other
    // many times over with an error before memory runs out.
    size_t maxObjectsPerLoad = 200'000;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return *random_; }
    Clock& clock() { return *clock_; }
    Prefs& prefs() { return *prefs_; }
    void SetPrefs(std::unique_ptr<Prefs> prefs);
    Resources& resources() { return *resources_; }
    Layers& layers() { return layers_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    size_t maxObjectsPerLoad() const { return options_.maxObjectsPerLoad; }

    // Objects. A created object is active, belongs to the current scene and has no components yet.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred: the object (with its children) gets no more callbacks and is freed at the end of the
    // frame, or `delay` game seconds later (a delayed destroy still happens to an inactive object).
    void Destroy(GameObject* object, float delay = 0);
    // Deferred like an object's destroy: the component gets no more callbacks and leaves its object at the
    // end of the frame.
    void Destroy(Component* component);
    // The object survives scene loads (it becomes a root if it is not one).
    void DontDestroyOnLoad(GameObject& object);
    // First active object with that name or tag, in hierarchy order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Transform* r : rootTransforms()) {
            if (T* c = r->gameObject().GetComponentInChildren<T>()) return c;
        }
        return nullptr;
    }
    // Finds an object by a path of names from a root: "Canvas/Menu/Start".
    GameObject* FindByPath(std::string_view path) const;
    const std::vector<Transform*>& rootTransforms() const;
    size_t objectCount() const;

    // One frame of the nine steps. `realDelta` < 0 takes the fixed headless frame time.
    void Frame(float realDelta = -1);
    void RunFrames(int count);

    // Scenes. A requested load happens at the start of the next frame.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Loads at once (outside the frame loop: start-up and tests). Returns the error text on failure.
    // Called from inside a hook it cannot free the objects whose hooks are running: it warns and
    // becomes a LoadScene request for the next frame.
    Status LoadSceneNow(std::string_view name);
    Status LoadSceneNow(int buildIndex);
    // The error of the last scene load the frame loop ran for a request, if it failed (the old scene then
    // keeps running); cleared by the next requested load that succeeds.
    const std::optional<std::string>& failedSceneLoad() const;
    const std::string& sceneName() const;
    int sceneBuildIndex() const;
    // Scene names by build index, from data/scenes/build.json.
    const std::vector<std::string>& buildList();

    // Systems, in the phase table's order (see SystemPhase): the first that is a `T`, or none.
    template <class T>
    T* GetSystem() const {
        return services_.Find<T>();
    }
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        services_.Insert(std::move(system));
        return ref;
    }
    // The world's one `T`, made with `T(world)` on first use (what `T::Of(world)` calls).
    template <class T>
    T& Service() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem(std::make_unique<T>(*this));
    }

    // Values that outlive scene loads and belong to this world: the game's static fields (a manager's
    // `instance`, flags kept between levels). One `T` per world, value-initialised on first use, so two
    // worlds in one process never share them.
    template <class T>
    T& Statics() {
        return services_.Statics<T>();
    }

    // Warns once per object and key (an operation name no component registers, ...): true the first time.
    bool FirstWarning(const Object& object, std::string_view key);

    // True while the world is calling game code (see GameCallScope).
    bool inGameCall() const { return hookDepth_ > 0; }

    // The units the world is made of, for the engine's own code (their headers are in platform/core).
    SceneTree& sceneTree() { return *tree_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneManager& sceneManager() { return *scenes_; }
    ServiceRegistry& services() { return services_; }

private:
    friend class GameObject;
    friend class GameCallScope;

    WorldOptions options_;
    std::filesystem::path contentDir_;
    Time time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Clock> clock_;
    std::shared_ptr<Prefs> prefs_;
    std::unique_ptr<Resources> resources_;
    Layers layers_;
    ServiceRegistry services_;
    std::unordered_set<std::string> warned_;
    std::unique_ptr<SceneTree> tree_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    uint64_t nextInstanceId_ = 1;
    double fixedAccumulator_ = 0;
    // Above 0 while the world is calling hooks: a scene cannot be swapped out from under them.
    int hookDepth_ = 0;
};

template <class T>
T& WorldService<T>::Of(World& world) {
    return world.Service<T>();
}

}  // namespace engine
