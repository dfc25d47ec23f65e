// The base of every scene component: the lifecycle hooks the world calls, timed sequences owned by the
// component, and delayed calls of its operations by name.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Sequence;
struct SequencePromise;
class Collider;
struct Collision;
class Component;
void SetComponentHooks(Component& c, unsigned hooks);

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    // The component's own switch, separate from its object's active flag. Disabling stops per-frame
    // calls and contacts, not the sequences it owns.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an active object, not being destroyed: the world is calling its hooks.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Hooks; all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}

    // Starts a timed sequence owned by this component. Its first step runs before this returns. It dies
    // with this component, and when this component's object is deactivated.
    void StartSequence(Sequence sequence);
    void StopAllSequences();
    int runningSequences() const { return static_cast<int>(sequences_.size()); }

    // Calls this component's operation `op` (registered for scene data) after `delay` s of game time.
    void Invoke(std::string_view op, float delay);
    void CancelInvoke(std::string_view op);

    // The registered type name, or "" for a type that was not registered.
    std::string_view typeName() const;

    // Which per-frame hooks a type overrides, so the world lists only those (set by AddComponent).
    enum Hook : unsigned { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };
    template <class T>
    static constexpr unsigned HooksOf() {
        unsigned h = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            h |= kHookFixedUpdate;
        return h;
    }

private:
    friend class World;
    friend class SceneTree;
    friend class HookLists;
    friend class Scheduler;
    friend class GameObject;
    friend struct SequencePromise;
    friend void SetComponentHooks(Component& c, unsigned hooks);
    friend void NotifyMirrors(Component& owner);

    GameObject* gameObject_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRequested_ = false;  // World::Destroy(component): it leaves at the end of the frame
    bool destroyed_ = false;         // OnDestroy has run
    int listIndex_[3] = {-1, -1, -1};
    std::vector<SequencePromise*> sequences_;         // started on this component
    std::vector<SequencePromise*> routineSequences_;  // started elsewhere, running a routine of this one
};

}  // namespace engine
