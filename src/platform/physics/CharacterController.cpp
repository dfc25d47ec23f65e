// Character controller movement: a capsule sweep along the motion, stopping short of the first solid
// collider and sliding once along it.
#include "platform/physics/CharacterController.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Reflection.h"

namespace engine {

using physics_detail::Access;
using physics_detail::Node;
using physics_detail::ToBt;

GOBBLE_REGISTER(CharacterController, CapsuleCollider) {
    GOBBLE_FIELD(skinWidth);
    GOBBLE_FIELD(slopeLimit);
}

namespace {

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btCollisionObject* self, const Node& selfNode, const uint32_t* masks)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
          me(self),
          meNode(selfNode),
          layerMasks(masks) {}
    const btCollisionObject* me;
    const Node& meNode;
    const uint32_t* layerMasks;

    // Passes over the mover itself, objects without contact response, triggers and colliders with
    // the same owner. What is left is tested against the mover's own row of layer masks: a row of
    // 0b101 lets the sweep hit layers 0 and 2 only.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == me || !obj->hasContactResponse()) return false;
        auto* node = static_cast<const Node*>(obj->getUserPointer());
        if (!node || node->trigger || (node->owner && node->owner == meNode.owner)) return false;
        return ((layerMasks[meNode.layer & 31] >> (node->layer & 31)) & 1u) != 0;
    }
};

}  // namespace

float CharacterController::Move(Vec3 motion) {
    // Cleared before any early return, so a disabled controller or a zero motion leaves it false.
    grounded_ = false;
    if (!isActiveAndEnabled()) return 0;
    PhysicsSystem& physics = PhysicsSystem::Of(world());
    physics.impl_->Sync(false);
    physics_detail::ColliderRec* rec = Access::Rec(*this);
    // Without a convex shape there is nothing to sweep, so the full motion is applied with no
    // collision test.
    if (!rec || !rec->bullet || !rec->shape->isConvex()) {
        transform().SetPosition(transform().position() + motion);
        return glm::length(motion);
    }
    const auto* shape = static_cast<const btConvexShape*>(rec->shape.get());
    const float groundCos = std::cos(glm::radians(slopeLimit));
    Transform& t = transform();
    // The sweep runs from the capsule's centre while pos follows the object's origin. Rotation
    // stays fixed during the move, so one offset serves both passes.
    Vec3 offset = t.TransformPoint(center) - t.position();
    Vec3 start = t.position();
    Vec3 pos = start;
    Vec3 remaining = motion;
    const btQuaternion rot = ToBt(t.rotation());
    // The first sweep meets what is in the way; the second slides along it.
    for (int pass = 0; pass < 2; ++pass) {
        float len = glm::length(remaining);
        if (len < 1e-6f) break;
        SweepCallback cb(rec->bullet.get(), *rec, physics.impl_->layerMasks);
        btTransform from(rot, ToBt(pos + offset));
        btTransform to(rot, ToBt(pos + offset + remaining));
        physics.impl_->dynamics.convexSweepTest(shape, from, to, cb);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        // With len 1, a hit at fraction 0.5 and skin 0.02, travel is 0.48 and 0.52 remains. A hit
        // nearer than the skin gives zero, never a step backwards.
        float travel = std::max(0.0f, cb.m_closestHitFraction * len - skinWidth);
        Vec3 dir = remaining / len;
        pos += dir * travel;
        Vec3 n = glm::normalize(physics_detail::FromBt(cb.m_hitNormalWorld));
        // At a limit of 45 degrees the normal's y must reach about 0.707. Either pass can set
        // this.
        if (n.y >= groundCos) grounded_ = true;
        remaining = dir * (len - travel);
        // Dropping the part along the normal leaves motion parallel to the surface; a head-on hit
        // leaves almost nothing, which ends the loop. Whatever remains after the second pass is
        // discarded.
        remaining -= n * glm::dot(remaining, n);
    }
    t.SetPosition(pos);
    // Straight-line displacement, so a move that slid round a corner returns less than the path it
    // swept.
    return glm::length(pos - start);
}

}  // namespace engine
