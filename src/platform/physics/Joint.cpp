#include "platform/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Reflection.h"

namespace engine {

using physics_detail::Access;
using physics_detail::BodyRec;
using physics_detail::JointRec;

GOBBLE_REGISTER(Joint) {
    GOBBLE_FIELD(connectedBody);
    GOBBLE_FIELD(anchor);
    GOBBLE_FIELD(axis);
    GOBBLE_FIELD(swingLimit);
    GOBBLE_FIELD(twistLimit);
}

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A frame at `pivot` whose x axis is `axis` (the joint twists about its frame's x).
btTransform PivotFrame(btVector3 pivot, btVector3 axis) {
    if (axis.length2() < 1e-12f) axis = btVector3(0, 1, 0);
    axis.normalize();
    btVector3 twistAxis(1, 0, 0);
    btQuaternion turn = shortestArcQuatNormalize2(twistAxis, axis);
    return btTransform(turn, pivot);
}

}  // namespace

Joint::~Joint() {
    if (system_) system_->Unregister(*this);
}

void Joint::OnEnable() {
    PhysicsSystem::Of(world()).Register(*this);
}

void Joint::OnDisable() {
    if (system_) system_->Unregister(*this);
}

bool Joint::connected() const {
    return rec_ && rec_->constraint;
}

void PhysicsSystem::Register(Joint& joint) {
    if (Access::Rec(joint)) return;
    auto rec = std::make_unique<JointRec>();
    rec->component = &joint;
    Access::Rec(joint) = rec.get();
    Access::System(joint) = this;
    impl_->joints.push_back(std::move(rec));
}

void PhysicsSystem::Unregister(Joint& joint) {
    JointRec* rec = Access::Rec(joint);
    if (!rec) return;
    impl_->DropJoint(*rec);
    std::erase_if(impl_->joints, [rec](const std::unique_ptr<JointRec>& p) { return p.get() == rec; });
    Access::Rec(joint) = nullptr;
    Access::System(joint) = nullptr;
}

void PhysicsSystem::Impl::DropJoint(JointRec& j) {
    if (j.constraint) dynamics.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = nullptr;
    j.b = nullptr;
}

void PhysicsSystem::Impl::DropJointsOf(const BodyRec& b) {
    for (auto& j : joints) {
        if (j->a == &b || j->b == &b) DropJoint(*j);
    }
}

void PhysicsSystem::Impl::SyncJoints() {
    for (auto& jp : joints) {
        JointRec& j = *jp;
        Joint& joint = *j.component;
        RigidBody* own = joint.gameObject().GetComponent<RigidBody>();
        RigidBody* other = joint.connectedBody.get();
        BodyRec* a = own ? Access::Rec(*own) : nullptr;
        BodyRec* b = other ? Access::Rec(*other) : nullptr;
        bool wanted = a && b && a != b && a->inWorld && b->inWorld;
        if (j.constraint && (!wanted || j.a != a || j.b != b)) DropJoint(j);
        if (!wanted || j.constraint) continue;
        // The pivot and axis are fixed in both bodies where they are now.
        const Transform& t = joint.transform();
        btVector3 pivotWorld = physics_detail::ToBt(t.TransformPoint(joint.anchor));
        btVector3 axisWorld = physics_detail::ToBt(t.TransformDirection(joint.axis));
        btTransform world = PivotFrame(pivotWorld, axisWorld);
        btTransform inA = a->body->getWorldTransform().inverse() * world;
        btTransform inB = b->body->getWorldTransform().inverse() * world;
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, inA, inB);
        float swing = std::max(0.0f, static_cast<float>(joint.swingLimit)) * kDegToRad;
        float twist = std::max(0.0f, static_cast<float>(joint.twistLimit)) * kDegToRad;
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        c->setAngularLowerLimit(btVector3(-twist, -swing, -swing));
        c->setAngularUpperLimit(btVector3(twist, swing, swing));
        // The pivot holds hard, so a limb keeps up with a body that is thrown or placed; the angle stops
        // are soft, so a limb pressed against its limit by the ground rests there instead of bouncing.
        for (int axis = 0; axis < 6; ++axis) {
            c->setParam(BT_CONSTRAINT_STOP_ERP, axis < 3 ? 0.9f : 0.3f, axis);
            c->setParam(BT_CONSTRAINT_STOP_CFM, axis < 3 ? 0.0f : 0.01f, axis);
        }
        // Linked limbs overlap at the joint; they must not push each other apart.
        dynamics.addConstraint(c.get(), true);
        j.constraint = std::move(c);
        j.a = a;
        j.b = b;
    }
}

}  // namespace engine
