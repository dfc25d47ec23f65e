// Collider components: registration with the physics world and their scene data.
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(BoxCollider) {
    type.Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

GOBBLE_REGISTER(SphereCollider) {
    type.Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

GOBBLE_REGISTER(CapsuleCollider) {
    type.Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

Collider::~Collider() {
    if (system_) system_->Unregister(*this);
}

void Collider::OnEnable() {
    PhysicsSystem::Of(world()).Register(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Unregister(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    if (rec_ && rec_->placement != physics_detail::Placement::None) {
        return rec_->body ? rec_->body->component : nullptr;
    }
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (RigidBody* rb = t->gameObject().GetComponent<RigidBody>()) return rb;
    }
    return nullptr;
}

}  // namespace engine
