/*
 * Passes a component's enable switch to the scene tree, and its sequences and delayed calls to the
 * scheduler, all reached through gameObject_, which is null until the component is attached.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneTree.h"
#include "platform/core/Scheduler.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

World& Component::world() const {
    return gameObject_->world();
}

bool Component::isActiveAndEnabled() const {
    return live_ && !destroyRequested_ && gameObject_ && !gameObject_->destroying();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Until the object is adopted, only the flag changes and the scene tree is not told.
    if (gameObject_ && gameObject_->adopted_) world().sceneTree().OnComponentEnabled(*this, on);
}

void Component::StartSequence(Sequence sequence) {
    world().scheduler().Start(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    world().scheduler().Kill(*this, false);
}

void Component::Invoke(std::string_view op, float delay) {
    // A zero, negative or NaN delay becomes 0.
    world().scheduler().Invoke(*this, op, delay > 0 ? static_cast<double>(delay) : 0.0);
}

void Component::CancelInvoke(std::string_view op) {
    world().scheduler().CancelInvoke(*this, op);
}

std::string_view Component::typeName() const {
    // typeid of *this gives the most derived type, even when called through a base pointer.
    const TypeInfo* info = TypeRegistry::Find(typeid(*this));
    return info ? std::string_view(info->name) : std::string_view{};
}

}  // namespace engine
