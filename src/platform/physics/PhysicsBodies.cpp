// The bodies' side of mirroring the scene into Bullet: a body's settings (mass, drag, gravity, frozen
// axes), its entering and leaving the dynamics world, its pose pushed before a step, triggers sleeping with
// their bodies, and the poses of simulated bodies written back to their transforms after a step. The
// colliders' side (shapes, placement, the sync that drives both) is in PhysicsSync.cpp.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace engine {

using physics_detail::BodyProps;
using physics_detail::BodyRec;
using physics_detail::ColliderRec;
using physics_detail::FromBt;
using physics_detail::kFriction;
using physics_detail::kMinExtent;
using physics_detail::ObjectPose;
using physics_detail::PropsOf;
using physics_detail::SamePose;

namespace {

// Bullet damps by (1 - d)^dt; scene data gives drag as a fraction of velocity lost per second of steps
// (v *= 1 - drag * dt per step of the fixed step `step`).
float DampingOf(float drag, float step) {
    if (!(drag > 0) || !(step > 0)) return 0;
    float perStep = std::max(0.0f, 1 - drag * step);
    return std::clamp(1 - std::pow(perStep, 1 / step), 0.0f, 1.0f);
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

void PhysicsSystem::Impl::LeaveWorld(BodyRec& b) {
    if (!b.inWorld) return;
    DropJointsOf(b);
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
    structureDirty = true;
}

void PhysicsSystem::Impl::EnterWorld(BodyRec& b) {
    if (b.inWorld) return;
    int group = b.props.isKinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    dynamics.addRigidBody(b.body.get(), group, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    ApplyGravity(b);
}

void PhysicsSystem::Impl::ApplyGravity(BodyRec& b) {
    btRigidBody& body = *b.body;
    if (b.props.useGravity && !b.props.isKinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(dynamics.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsSystem::Impl::ApplyDamping(BodyRec& b) {
    b.body->setDamping(DampingOf(b.props.drag, dampingStep), DampingOf(b.props.angularDrag, dampingStep));
}

void PhysicsSystem::Impl::ApplyProps(BodyRec& b) {
    btRigidBody& body = *b.body;
    const BodyProps& p = b.props;
    if (p.isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Zero mass also marks a body static; a kinematic one must stay in the moving set.
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float m = std::max(p.mass, kMinExtent);
        btVector3 inertia(0, 0, 0);
        if (!b.solids.empty()) b.compound.calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    ApplyDamping(b);
    const RigidBodyConstraints& k = p.constraints;
    body.setLinearFactor(
        btVector3(k.freezePositionX ? 0 : 1, k.freezePositionY ? 0 : 1, k.freezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(k.freezeRotationX ? 0 : 1, k.freezeRotationY ? 0 : 1, k.freezeRotationZ ? 0 : 1));
    body.setSleepingThresholds(0.05f, 0.05f);
    body.setFriction(kFriction);
    // Fast small bodies sweep their path so they do not pass through thin ground in one step.
    float smallest = 0;
    if (!b.solids.empty()) {
        btVector3 lo, hi;
        b.compound.getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        smallest = std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
    }
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.8f);
    b.owner = &b;
    b.hasBody = true;
    b.dynamic = !p.isKinematic;
    b.trigger = false;
    if (b.inWorld) ApplyGravity(b);
}

void PhysicsSystem::Impl::RebuildBody(BodyRec& b) {
    LeaveWorld(b);
    while (b.compound.getNumChildShapes() > 0) {
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    }
    std::sort(b.solids.begin(), b.solids.end(),
              [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
    for (size_t i = 0; i < b.solids.size(); ++i) {
        b.solids[i]->childIndex = static_cast<int>(i);
        b.solids[i]->bodySlot = i;
        b.compound.addChildShape(b.solids[i]->childLocal, b.solids[i]->shape.get());
    }
    b.body->setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(&b.empty) : &b.compound);
    ApplyProps(b);
    EnterWorld(b);
    // Re-entering is not a move: a kinematic body must not take the jump as velocity.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.shapeDirty = false;
    b.childMoved = false;
}

void PhysicsSystem::Impl::SyncBody(BodyRec& b, bool forStep, uint64_t now) {
    RigidBody& rb = *b.component;
    if (forStep) {
        BodyProps p = PropsOf(rb);
        int layer = rb.gameObject().layer;
        if (p.isKinematic != b.props.isKinematic || layer != b.layer) {
            b.props = p;
            b.layer = layer;
            b.shapeDirty = true;
        } else if (!(p == b.props)) {
            b.props = p;
            ApplyProps(b);
        }
    }
    const Transform& t = rb.transform();
    const bool moved = t.worldChangeStamp() > b.syncedStamp;
    b.syncedStamp = now;
    if (b.shapeDirty || !b.inWorld) RebuildBody(b);
    if (moved) {
        btTransform pose = ObjectPose(t);
        if (!SamePose(pose, b.body->getWorldTransform())) {
            b.body->setWorldTransform(pose);
            // A kinematic body keeps its last pose as the start of this move, so it pushes with the
            // speed it was moved at; a simulated body is simply placed.
            if (!b.props.isKinematic) {
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
            }
            b.childMoved = true;
        }
    }
    if (b.childMoved) {
        dynamics.updateSingleAabb(b.body.get());
        b.childMoved = false;
    }
    if (forStep && !b.props.isKinematic) {
        // Frozen axes hold whatever velocity was set since the last step.
        btRigidBody& body = *b.body;
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
}

// A trigger on a body is a collision object of its own, kept awake by default, so every step would test it
// against everything it overlaps, though nothing near it moves while its body sleeps. It sleeps with its
// body instead: Bullet skips a pair whose two sides sleep and keeps its contacts as they were.
// A static collider placed or moved onto a sleeping trigger still meets it: the trigger wakes for that step.
void PhysicsSystem::Impl::SleepWithBodies() {
    for (auto& b : bodies) {
        if (b->attached.empty()) continue;
        const bool bodyAwake = !b->inWorld || b->body->isActive();
        for (ColliderRec* r : b->attached) {
            if (!r->bullet) continue;
            bool awake = bodyAwake || r->movedAlone;
            r->movedAlone = false;
            if (!awake && !fixedChanges.empty()) {
                btVector3 lo, hi;
                r->bullet->getCollisionShape()->getAabb(r->bullet->getWorldTransform(), lo, hi);
                awake = std::any_of(fixedChanges.begin(), fixedChanges.end(), [&](const auto& box) {
                    return TestAabbAgainstAabb2(lo, hi, box.first, box.second);
                });
            }
            const int state = awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
            if (r->bullet->getActivationState() != state) r->bullet->forceActivationState(state);
        }
    }
    fixedChanges.clear();
}

void PhysicsSystem::Impl::WriteBack() {
    std::vector<BodyRec*> moved;
    for (auto& b : bodies) {
        if (b->inWorld && !b->props.isKinematic && b->body->isActive()) moved.push_back(b.get());
    }
    // Parents first, so a body below another body keeps its own world pose.
    if (moved.size() > 1) {
        std::stable_sort(moved.begin(), moved.end(), [](const BodyRec* x, const BodyRec* y) {
            return Depth(x->component->transform()) < Depth(y->component->transform());
        });
    }
    for (BodyRec* b : moved) {
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = b->component->transform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
    }
    const uint64_t now = Transform::CurrentStamp();
    for (BodyRec* b : moved) b->syncedStamp = now;
}

}  // namespace engine
