// The physics world's public side: creation, gravity, the layer matrix, registration and the fixed step.
// Mirroring lives in PhysicsSync.cpp, contact delivery in PhysicsContacts.cpp, ray casts in
// PhysicsQueries.cpp.
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace engine {

using physics_detail::Access;
using physics_detail::BodyRec;
using physics_detail::ColliderRec;
using physics_detail::Node;

namespace physics_detail {

bool ShouldPair(const Node& a, const Node& b, const uint32_t* layerMasks) {
    if (a.owner && a.owner == b.owner) return false;
    if (((layerMasks[a.layer & 31] >> (b.layer & 31)) & 1u) == 0) return false;
    // A trigger needs something that moves as a body; a collision needs something that is pushed.
    if (a.trigger || b.trigger) return a.hasBody || b.hasBody;
    return a.dynamic || b.dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = o0 ? static_cast<const Node*>(o0->getUserPointer()) : nullptr;
    auto* b = o1 ? static_cast<const Node*>(o1->getUserPointer()) : nullptr;
    return a && b && ShouldPair(*a, *b, layerMasks);
}

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    auto* node = static_cast<const Node*>(object->getUserPointer());
    if (!node) return nullptr;
    if (node->kind == Node::Kind::Collider) return static_cast<const ColliderRec*>(node)->component;
    const auto& solids = static_cast<const BodyRec*>(node)->solids;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size()) {
        return solids[static_cast<size_t>(childIndex)]->component;
    }
    return solids.empty() ? nullptr : solids.front()->component;
}

bool Alive(const Component* c) {
    return c && c->isActiveAndEnabled() && !c->gameObject().destroying();
}

}  // namespace physics_detail

namespace {
constexpr btScalar kContactSlop = 0.005f;
}  // namespace

PhysicsSystem::Impl::Impl(World& w) : world(w), dampingStep(w.time().fixedDeltaTime) {
    std::fill(std::begin(layerMasks), std::end(layerMasks), 0xFFFFFFFFu);
    filter.layerMasks = layerMasks;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders never move by themselves; their bounds are refreshed when their transform moves.
    dynamics.setForceUpdateAllAabbs(false);
    // Resting contacts may sink this far before the solver pushes back: without it every hair of
    // penetration is pushed out anew each step, and a heap of jointed limbs (a ragdoll on the ground)
    // keeps kicking itself awake instead of settling and sleeping.
    dynamics.getSolverInfo().m_linearSlop = kContactSlop;
}

PhysicsSystem::Impl::~Impl() {
    for (auto& j : joints) {
        DropJoint(*j);
        Access::Rec(*j->component) = nullptr;
        Access::System(*j->component) = nullptr;
    }
    joints.clear();
    for (auto& r : colliders) {
        RemoveStandalone(*r);
        r->component->transform().RemoveMirror();
        Access::Rec(*r->component) = nullptr;
        Access::System(*r->component) = nullptr;
    }
    for (auto& b : bodies) {
        LeaveWorld(*b);
        Access::Rec(*b->component) = nullptr;
        Access::System(*b->component) = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

PhysicsSystem::PhysicsSystem(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {}

PhysicsSystem::~PhysicsSystem() = default;

Vec3 PhysicsSystem::gravity() const {
    return physics_detail::FromBt(impl_->dynamics.getGravity());
}

void PhysicsSystem::SetGravity(Vec3 g) {
    // The world hands the new gravity to every body that uses it.
    impl_->dynamics.setGravity(physics_detail::ToBt(g));
    for (auto& b : impl_->bodies) {
        if (b->inWorld && !b->props.isKinematic) b->body->activate(true);
    }
}

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    uint32_t* m = impl_->layerMasks;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    impl_->everythingDirty = true;
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return ((impl_->layerMasks[a] >> b) & 1u) != 0;
}

int PhysicsSystem::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsSystem::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsSystem::contactPairCount() const {
    return static_cast<int>(impl_->pairs.size());
}
int PhysicsSystem::awakeBodyCount() const {
    return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) {
        return b->inWorld && !b->props.isKinematic && b->body->isActive();
    }));
}

void PhysicsSystem::Register(RigidBody& body) {
    if (Access::Rec(body)) return;
    Access::System(body) = this;
    impl_->AddBody(body);
}

void PhysicsSystem::Unregister(RigidBody& body) {
    if (!Access::Rec(body)) return;
    impl_->RemoveBody(body);
    Access::System(body) = nullptr;
}

void PhysicsSystem::Register(Collider& collider) {
    if (Access::Rec(collider)) return;
    Access::System(collider) = this;
    impl_->AddCollider(collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
    if (!Access::Rec(collider)) return;
    impl_->RemoveCollider(collider);
    Access::System(collider) = nullptr;
}

void PhysicsSystem::FixedStep(float dt) {
    Impl& im = *impl_;
    // Drag takes drag * dt off every step: a step of another length needs other damping.
    if (dt != im.dampingStep) {
        im.dampingStep = dt;
        for (auto& b : im.bodies) im.ApplyDamping(*b);
    }
    im.Sync(true);
    im.SyncJoints();
    im.SleepWithBodies();
    for (auto& b : im.bodies) b->stepStartVelocity = b->body->getLinearVelocity();
    // Exactly one internal step of dt: the frame loop keeps the accumulator.
    im.dynamics.stepSimulation(dt, 1, dt);
    im.WriteBack();
    im.CollectAndDispatch();
}

}  // namespace engine
