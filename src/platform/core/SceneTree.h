// The scene tree: the world's objects and their hierarchy, each component's lifecycle (creation,
// enable and disable hooks as objects are shown, hidden, reparented and built) and the deferred destroy
// that frees objects and components at the end of the frame. Game code goes through World and the
// objects' own methods; the scene loader builds through platform/core/SceneBuild.h.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/HookLists.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

class SceneTree {
public:
    explicit SceneTree(World& world) : world_(world) {}
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // A created object is active and has no components yet.
    GameObject& CreateObject(std::string name, Transform* parent);
    // Deferred: the object (with its children) gets no more callbacks and is freed by FreeDestroyed.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // First active object with that name or tag, in hierarchy order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindByPath(std::string_view path) const;
    const std::vector<Transform*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    HookLists& hooks() { return hooks_; }
    // Frees what was destroyed, including what the last hooks of the freed objects destroy.
    void FreeDestroyed();
    // Destroys and frees every root that is not persistent.
    void UnloadNonPersistent();
    // The world goes: each component forgets its sequences (the scheduler has freed their frames)...
    void ForgetSequences();
    // ... and, once the systems are gone, every object is freed without hooks.
    void Clear();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void Adopt(World& world, std::vector<std::unique_ptr<GameObject>> objects,
                      const std::vector<GameObject*>& roots, Transform* parent);

    // Hierarchy (SceneTree.cpp).
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots,
               Transform* parent);
    void Reparent(Transform& t, Transform* newParent);
    // Puts a live object's new child (made or adopted) under `parent`.
    void LinkChild(GameObject& child, Transform& parent);
    // An object joining `parent` dies with it when the parent is being destroyed.
    void JoinParent(GameObject& obj, Transform* parent);
    void Revive(GameObject& obj);
    void ClearDying(GameObject& obj, std::vector<Component*>& revived);
    void QueueMoved(Transform& t);
    void TakeMoved(std::vector<Transform*>& out);
    void PreOrder(GameObject& obj, std::vector<GameObject*>& out) const;

    // Lifecycle (SceneTree.cpp).
    void RunEnablePasses(const std::vector<GameObject*>& roots);
    void CollectActiveComponents(GameObject& obj, std::vector<Component*>& out) const;
    void MakeLive(Component& c);
    void MakeNotLive(Component& c, bool killSequences);
    void OnSetActive(GameObject& obj, bool wasActiveInHierarchy);
    void OnComponentAttached(Component& c);
    void OnComponentEnabled(Component& c, bool on);

    // Deferred destroy (SceneTreeFree.cpp).
    void MarkDestroying(GameObject& obj);
    void FinalDisable(Component& c);
    void FinalDestroy(Component& c);
    void FreeComponents();
    void FreeObjects(std::vector<GameObject*> doomed);
    // Takes `c` off the frame lists and ends its sequences.
    void Detach(Component& c);

    World& world_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Transform*> moved_;  // queued by Transform::Queue; freed entries are nulled
    HookLists hooks_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponents_;
};

}  // namespace engine
