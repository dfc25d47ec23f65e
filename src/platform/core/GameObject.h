// A scene object: name, tag, layer, active flag, its transform and its components in the order added.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mirrored.h"
#include "platform/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string objectName);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    // 0..31; physics sees a change at its next step.
    Mirrored<int, GameObject> layer{*this, 0};

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Shows or hides the object. Showing runs the creation and enable hooks of the object and its active
    // descendants; hiding runs their disable hooks and ends the sequences they own.
    void SetActive(bool active);

    // Destroy requested: the object gets no more callbacks and is freed at the end of the frame.
    bool destroying() const { return destroying_; }
    bool persistent() const { return persistent_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Self first, then the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // Self and descendants in hierarchy order; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        for (Transform* child : transform_.children()) {
            if (T* c = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    // Adds a component; on an active object its creation and enable hooks run before this returns.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        c->hooks_ = Component::HooksOf<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

private:
    friend class World;
    friend class SceneTree;
    friend class Scheduler;
    friend class SceneManager;
    friend class Component;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : transform_.children()) {
            child->gameObject().CollectInChildren(out, includeInactive);
        }
    }

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroying_ = false;        // its own destroy or an ancestor's was requested
    bool destroyRequested_ = false;  // Destroy was called on this object itself
    bool freeing_ = false;           // in the end-of-frame free: its hooks are the last it gets
    bool persistent_ = false;
    bool adopted_ = false;  // part of the world (built objects are detached until their build succeeds)
};

// Shows or hides an object the data may have left unset, or that may have been destroyed since: one
// that is not there is skipped.
void SetActiveIfLive(GameObject* object, bool on);
inline void SetActiveIfLive(const Ref<GameObject>& object, bool on) {
    SetActiveIfLive(object.get(), on);
}

}  // namespace engine
