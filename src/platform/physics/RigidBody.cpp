// Rigid body component: velocities, forces and the explosion push, read and applied on its Bullet body.
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Reflection.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

void RigidBodyConstraints::Describe(StructFields<RigidBodyConstraints>& type) {
    GOBBLE_FIELD(freezePositionX);
    GOBBLE_FIELD(freezePositionY);
    GOBBLE_FIELD(freezePositionZ);
    GOBBLE_FIELD(freezeRotationX);
    GOBBLE_FIELD(freezeRotationY);
    GOBBLE_FIELD(freezeRotationZ);
}

GOBBLE_REGISTER(RigidBody) {
    GOBBLE_FIELD(mass);
    GOBBLE_FIELD(drag);
    GOBBLE_FIELD(angularDrag);
    GOBBLE_FIELD(useGravity);
    GOBBLE_FIELD(isKinematic);
    GOBBLE_FIELD(constraints);
    GOBBLE_OP(WakeUp);
    // Returns a message when the scene data is unusable and nullopt when it is fine. The negated
    // test on the mass also refuses NaN, which "mass <= 0" would let through.
    type.Check([](const RigidBody& body) -> Status {
        // A body without mass is never moved by anything; two bodies on one object pull it two ways.
        if (!(body.mass > 0)) return "'mass' must be above 0, is " + std::to_string(body.mass);
        const auto& all = body.gameObject().components();
        // The count includes the body being checked, so 1 is the normal result and 2 the first bad
        // one.
        const auto bodies = std::count_if(all.begin(), all.end(), [](const auto& c) {
            return dynamic_cast<const RigidBody*>(c.get()) != nullptr;
        });
        if (bodies > 1) return "the object has " + std::to_string(bodies) + " RigidBody components; one at most";
        return std::nullopt;
    });
}

// Unregister and the physics world's own teardown both clear system_, so this does nothing after
// OnDisable, and either side may be destroyed first.
RigidBody::~RigidBody() {
    if (system_) system_->Unregister(*this);
}

void RigidBody::OnEnable() {
    PhysicsSystem::Of(world()).Register(*this);
}

void RigidBody::OnDisable() {
    if (system_) system_->Unregister(*this);
}

Vec3 RigidBody::velocity() const {
    return rec_ ? FromBt(rec_->body->getLinearVelocity()) : velocity_;
}

// Without a physics record the value is only kept in velocity_, where velocity() reads it back.
void RigidBody::SetVelocity(Vec3 v) {
    if (!rec_) {
        velocity_ = v;
        return;
    }
    rec_->body->setLinearVelocity(ToBt(v));
    // A sleeping body is not moved by the step, so a new velocity would show no effect until
    // something else woke it.
    rec_->body->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return rec_ ? FromBt(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    if (!rec_) {
        angularVelocity_ = w;
        return;
    }
    rec_->body->setAngularVelocity(ToBt(w));
    rec_->body->activate(true);
}

// Unlike SetVelocity, this keeps nothing for later: a push on an unregistered body is dropped.
// Both kinematic flags are tested because props holds what physics last took up, while the field
// may have changed since.
void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    // Physics moves only simulated bodies; a kinematic body follows its transform.
    if (!rec_ || rec_->props.isKinematic || isKinematic) return;
    btRigidBody& b = *rec_->body;
    btVector3 f = ToBt(force);
    // Instant changes read this component's mass and frozen axes, which physics takes up only at the next
    // step; forces wait for that step anyway.
    const RigidBodyConstraints& k = constraints;
    // One factor per world axis, 0 where frozen: with only Y frozen it is (1, 0, 1), so a change
    // of (2, 5, 0) becomes (2, 0, 0).
    btVector3 free(k.freezePositionX ? 0 : 1, k.freezePositionY ? 0 : 1, k.freezePositionZ ? 0 : 1);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides forces by mass, so multiplying first cancels it: 3 at mass 2 is
            // applied as 6.
            b.applyCentralForce(f * std::max(mass, 1e-4f));
            break;
        case ForceMode::Impulse:
            // An impulse of 10 at mass 4 adds 2.5 to the velocity. The lower bound on mass keeps a
            // zero from dividing.
            b.setLinearVelocity(b.getLinearVelocity() + f / std::max(mass, 1e-4f) * free);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + f * free);
            break;
    }
    b.activate(true);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!rec_ || rec_->props.isKinematic || isKinematic) return;
    btRigidBody& b = *rec_->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange: {
            const RigidBodyConstraints& k = constraints;
            btVector3 free(k.freezeRotationX ? 0 : 1, k.freezeRotationY ? 0 : 1, k.freezeRotationZ ? 0 : 1);
            // Writing the velocity directly bypasses Bullet's own angular factor, so the frozen
            // axes are masked here.
            b.setAngularVelocity(b.getAngularVelocity() + t * free);
            break;
        }
        case ForceMode::Acceleration: {
            // Torque = I * a, with the inertia taken about the body's own axes.
            const btMatrix3x3& basis = b.getWorldTransform().getBasis();
            // The transpose of a rotation is its inverse, so this turns the world torque vector
            // into body axes.
            btVector3 local = basis.transpose() * t;
            btVector3 inv = b.getInvInertiaDiagLocal();
            // Dividing by the inverse inertia multiplies by the inertia: 3 over 0.5 gives 6. An
            // inverse of 0 marks an axis that cannot turn, which gets 0 rather than infinity.
            btVector3 scaled(inv.x() != 0 ? local.x() / inv.x() : 0, inv.y() != 0 ? local.y() / inv.y() : 0,
                             inv.z() != 0 ? local.z() / inv.z() : 0);
            b.applyTorque(basis * scaled);
            break;
        }
    }
    b.activate(true);
}

void RigidBody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!rec_) return;
    // The transform is the freshest word on where the body is (it may have been placed this frame).
    Vec3 at = transform().position();
    float distance = glm::length(at - centre);
    if (radius > 0 && distance > radius) return;
    // At radius 10 and distance 4 this is 0.6. It uses the real centre; only the direction uses
    // the lowered one.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    Vec3 from = centre - Vec3(0, upwardsModifier, 0);
    Vec3 away = at - from;
    float len = glm::length(away);
    // A body sitting on the lowered centre has no direction to normalise, so it is pushed straight
    // up.
    Vec3 dir = len > 1e-6f ? away / len : math::kUp;
    AddForce(dir * (force * falloff), mode);
}

// False as well for a body that is unregistered or not in the physics world.
bool RigidBody::IsSleeping() const {
    return rec_ && rec_->inWorld && !rec_->body->isActive();
}

void RigidBody::WakeUp() {
    if (rec_) rec_->body->activate(true);
}

// Can differ from the transform when that was moved since the last step.
Vec3 RigidBody::position() const {
    return rec_ ? FromBt(rec_->body->getWorldTransform().getOrigin()) : transform().position();
}

}  // namespace engine
