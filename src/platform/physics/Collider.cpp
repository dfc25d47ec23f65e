// Collider components: registration with the physics world and their scene data.
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER_BASE(Collider) {
    GOBBLE_FIELD(isTrigger);
    GOBBLE_FIELD(center);
}

GOBBLE_REGISTER(BoxCollider, Collider) {
    GOBBLE_FIELD(size);
}

GOBBLE_REGISTER(SphereCollider, Collider) {
    GOBBLE_FIELD(radius);
}

GOBBLE_REGISTER(CapsuleCollider, Collider) {
    GOBBLE_FIELD(radius);
    GOBBLE_FIELD(height);
    GOBBLE_FIELD(direction);
}

Collider::~Collider() {
    // A collider can be destroyed while still registered; this removes its record so the physics
    // world keeps no pointer to it.
    if (system_) system_->Unregister(*this);
}

void Collider::OnEnable() {
    PhysicsSystem::Of(world()).Register(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Unregister(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    // Once placed, the record's body is the answer, and a null body there means static.
    if (rec_ && rec_->placement != physics_detail::Placement::None) {
        return rec_->body ? rec_->body->component : nullptr;
    }
    // Before placement the hierarchy is searched instead, starting at the collider's own object,
    // so the nearest body wins over one further up.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (RigidBody* rb = t->gameObject().GetComponent<RigidBody>()) return rb;
    }
    return nullptr;
}

}  // namespace engine
