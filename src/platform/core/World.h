// The world: owns the scene objects and every engine service, builds scenes in their load passes and runs
// the frame loop in its fixed order.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Sequence.h"
#include "platform/core/Status.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"

namespace engine {

class Random;
class Clock;
class Prefs;
class Resources;

// The engine's systems in the order each frame step walks them. The table is fixed when the world is
// made, whatever order the systems are first used in; several systems of one phase run in creation order.
//   step 3  Physics    fixed steps, trigger and collision callbacks
//   step 4  Input      touches and keys of the frame sampled
//           UI         button presses, pointer and slider events (reads the input just sampled)
//           Native     messages from the native side delivered to scene objects
//           Audio      sources advanced, finished one-shots dropped
//   step 5  Animators  after every Update: states, curves and clip events
//   step 7  Cameras    after every LateUpdate: the brain places the camera
//           Service    no per-frame work (stores, libraries, the event bus, device)
// Every system's BeforeFree runs in this order too.
enum class SystemPhase : uint8_t { Physics, Input, UI, Native, Audio, Animators, Cameras, Service, Count };

// An engine service that takes part in the frame loop (physics, input, animators, cameras, ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Where the system sits in the world's phase table.
    virtual SystemPhase phase() const { return SystemPhase::Service; }
    // One fixed physics step of `dt` game seconds, after the components' FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    // Input sampling and UI dispatch, before Update.
    virtual void BeforeUpdate() {}
    // After every Update (animators advance here).
    virtual void AfterUpdate() {}
    // After every LateUpdate (the camera brain places the camera here).
    virtual void AfterLateUpdate() {}
    // Just before objects are freed; a system drops what it holds for them.
    virtual void BeforeFree(const std::vector<GameObject*>& /*objects*/) {}
};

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
    // The save store; an in-memory store when none is given.
    std::unique_ptr<Prefs> prefs;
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
        for (Transform* r : roots_) {
            if (T* c = r->gameObject().GetComponentInChildren<T>()) return c;
        }
        return nullptr;
    }
    // Finds an object by a path of names from a root: "Canvas/Menu/Start".
    GameObject* FindByPath(std::string_view path) const;
    const std::vector<Transform*>& rootTransforms() const { return roots_; }
    // Hands over the transforms queued since the last call (see Transform::AddMirror), each once, and
    // empties the queue. Freed objects are left out.
    void TakeMovedTransforms(std::vector<Transform*>& out);
    size_t objectCount() const { return objects_.size(); }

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
    const std::optional<std::string>& failedSceneLoad() const { return failedSceneLoad_; }
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const { return sceneIndex_; }
    // Scene names by build index, from data/scenes/build.json.
    const std::vector<std::string>& buildList();

    // Systems, in the phase table's order (see SystemPhase).
    template <class T>
    T* GetSystem() const {
        // Asked for many times a frame: the first answer for each type is kept until a system is added.
        const size_t slot = SystemSlot<T>();
        if (slot < systemCache_.size() && systemCache_[slot].known)
            return static_cast<T*>(systemCache_[slot].system);
        T* found = nullptr;
        for (const auto& s : systems_) {
            if ((found = dynamic_cast<T*>(s.get()))) break;
        }
        if (slot >= systemCache_.size()) systemCache_.resize(slot + 1);
        systemCache_[slot] = {static_cast<void*>(found), true};
        return found;
    }
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        InsertSystem(std::move(system));
        return ref;
    }

    // Values that outlive scene loads and belong to this world: the game's static fields (a manager's
    // `instance`, flags kept between levels). One `T` per world, value-initialised on first use, so two
    // worlds in one process never share them.
    template <class T>
    T& Statics() {
        auto& slot = statics_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Warns once per object and key (an operation name no component registers, ...): true the first time.
    bool FirstWarning(const Object& object, std::string_view key);

    // Building (the scene loader and the resource store use these). Objects are built detached, with no
    // hooks; when the whole build has succeeded they are adopted and their load passes run.
    std::unique_ptr<GameObject> NewDetachedObject(std::string name);
    void AttachDetached(GameObject& child, GameObject& parent);
    // Adopts a finished build. Roots go under `parent` (nullptr: scene roots), keeping their local
    // placement; then creation and enable passes run for all of them.
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots,
               Transform* parent);

    // Frame counters the tests and benchmarks read.
    size_t updateListSize() const { return lists_[0].items.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend struct WaitSeconds;
    friend struct WaitFrame;
    friend struct WaitEndOfFrame;
    friend class GameCallScope;

    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    struct Timer {
        enum Kind { InvokeOp, DestroyObject } kind;
        Ref<Component> component;
        Ref<GameObject> object;
        std::string op;
        double until;
        uint64_t frame;
    };

    void InsertSystem(std::unique_ptr<WorldSystem> system);
    template <class Fn>
    void EachSystem(Fn&& fn);
    void Reparent(Transform& t, Transform* newParent);
    // Puts a live object's new child (made or adopted) under `parent`.
    void LinkChild(GameObject& child, Transform& parent);
    // An object joining `parent` dies with it when the parent is being destroyed.
    void JoinParent(GameObject& obj, Transform* parent);
    void Revive(GameObject& obj);
    void ClearDying(GameObject& obj, std::vector<Component*>& revived);

    void RunEnablePasses(const std::vector<GameObject*>& roots);
    void CollectActiveComponents(GameObject& obj, std::vector<Component*>& out) const;
    void MakeLive(Component& c);
    // A live component goes on the per-frame lists, or waits for its Start.
    void Schedule(Component& c);
    void FinalDisable(Component& c);
    void FinalDestroy(Component& c);
    void MakeNotLive(Component& c, bool killSequences);
    void OnSetActive(GameObject& obj, bool wasActiveInHierarchy);
    void OnComponentAttached(Component& c);
    void OnComponentEnabled(Component& c, bool on);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    template <void (Component::*Hook)()>
    void Dispatch(int list);
    void Compact(HookList& list, int slot);
    void MarkDestroying(GameObject& obj);

    void StartSequence(Component& owner, Sequence sequence);
    void Resume(SequencePromise& p);
    void ResumeSequences(bool endOfFrame);
    // Ends the sequences `c` owns; with `routines`, also those running one of `c`'s member routines.
    void KillSequences(Component& c, bool routines = true);
    void EndSequence(SequencePromise& p);
    void SweepSequences();
    void AddTimer(Timer t) { timers_.push_back(std::move(t)); }
    void CancelInvoke(Component& c, std::string_view op);
    void RunTimers();

    void RunStartPass();
    void FreeDestroyed();
    void FreeComponents();
    void FreeObjects(std::vector<GameObject*> doomed);
    void UnloadScene();
    std::optional<std::string> BuildScene(std::string_view name, int index);
    void PreOrder(GameObject& obj, std::vector<GameObject*>& out) const;
    // A number of its own for every system type GetSystem is asked for.
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }

    WorldOptions options_;
    std::filesystem::path contentDir_;
    Time time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Resources> resources_;
    Layers layers_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;  // in creation order; they run by phases_
    std::vector<WorldSystem*> phases_[static_cast<size_t>(SystemPhase::Count)];
    struct CachedSystem {
        void* system = nullptr;  // the T* GetSystem<T> found, or none
        bool known = false;
    };
    mutable std::vector<CachedSystem> systemCache_;  // by SystemSlot
    std::unordered_map<std::type_index, std::shared_ptr<void>> statics_;
    std::unordered_set<std::string> warned_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Transform*> moved_;  // queued by Transform::Queue; freed entries are nulled
    HookList lists_[3];
    int dispatching_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponents_;
    std::vector<SequencePromise*> sequences_;
    bool sequencesDirty_ = false;
    SequencePromise* resuming_ = nullptr;
    std::vector<Timer> timers_;
    uint64_t nextInstanceId_ = 1;
    double fixedAccumulator_ = 0;

    // Above 0 while the world is calling hooks: a scene cannot be swapped out from under them.
    int hookDepth_ = 0;
    std::optional<std::string> pendingSceneName_;
    std::optional<int> pendingSceneIndex_;
    std::optional<std::string> failedSceneLoad_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    std::optional<std::vector<std::string>> buildList_;
};

}  // namespace engine
