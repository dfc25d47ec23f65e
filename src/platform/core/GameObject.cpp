/*
 * Keeps an object's active flag and component list and, once the object is adopted into the world,
 * reports changes in them to the scene tree.
 */
#include "platform/core/GameObject.h"

#include "platform/core/SceneTree.h"
#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(*this) {
    instanceId_ = world.nextInstanceId_++;
}

GameObject::~GameObject() = default;

void NotifyMirrors(GameObject& owner) {
    owner.transform().MirrorsChanged();
}

void NotifyMirrors(Component& owner) {
    if (owner.gameObject_) NotifyMirrors(*owner.gameObject_);
}

bool GameObject::activeInHierarchy() const {
    // Climbs to the root: one inactive ancestor gives false, otherwise the root's adopted_
    // decides, so a detached tree is never active.
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf_) return false;
        if (!t->parent()) return o.adopted_;
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag changes, since the old state cannot be worked out afterwards.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    if (adopted_) world_->sceneTree().OnSetActive(*this, was);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the scene tree hears of the component, whose hooks may use its object.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    transform_.MarkBoundsStale();
    if (adopted_) world_->sceneTree().OnComponentAttached(*raw);
    return raw;
}

void SetActiveIfLive(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace engine
