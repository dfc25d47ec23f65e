// Mirroring the scene into Bullet: which body each collider belongs to, the shapes built from collider
// sizes and object scale, poses pushed from transforms that moved, and the sync that brings colliders and
// bodies up to date before a step or a query. The bodies' own settings, their pose before a step and
// after it are in PhysicsBodies.cpp.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace engine {

using physics_detail::Access;
using physics_detail::BodyProps;
using physics_detail::BodyRec;
using physics_detail::ColliderRec;
using physics_detail::FromBt;
using physics_detail::kFriction;
using physics_detail::kMinExtent;
using physics_detail::ObjectPose;
using physics_detail::Placement;
using physics_detail::PropsOf;
using physics_detail::SamePose;
using physics_detail::ShapeKey;
using physics_detail::ToBt;

namespace {

constexpr float kBoxMargin = 0.04f;

btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
}

ShapeKey KeyOf(const Collider& c, Vec3 scale) {
    ShapeKey k;
    k.kind = c.kind();
    k.center = c.center;
    k.scale = scale;
    switch (k.kind) {
        case Collider::Kind::Box:
            k.size = static_cast<const BoxCollider&>(c).size;
            break;
        case Collider::Kind::Sphere:
            k.radius = static_cast<const SphereCollider&>(c).radius;
            break;
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            k.radius = cap.radius;
            k.height = cap.height;
            k.direction = cap.direction;
            break;
        }
    }
    return k;
}

// Shapes are built at world size: the object's scale is baked in, the centre goes into the pose.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
    Vec3 s = glm::abs(k.scale);
    switch (k.kind) {
        case Collider::Kind::Box: {
            Vec3 half = glm::max(glm::abs(k.size) * s * 0.5f, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            float smallest = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
            return box;
        }
        case Collider::Kind::Sphere: {
            float r = std::max(std::abs(k.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case Collider::Kind::Capsule: {
            int axis = static_cast<int>(k.direction);
            if (axis < 0 || axis > 2) axis = 1;
            float along = s[axis];
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::abs(k.radius) * across, kMinExtent);
            // A capsule shorter than its two caps is a sphere.
            float straight = std::max(std::abs(k.height) * along - 2 * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
            return std::make_unique<btCapsuleShape>(r, straight);
        }
    }
    return nullptr;
}

// The collider's size fields still match the key its shape was built from (the kind never changes).
bool SameSize(const ShapeKey& k, const Collider& c) {
    if (c.center != k.center) return false;
    switch (k.kind) {
        case Collider::Kind::Box:
            return static_cast<const BoxCollider&>(c).size == k.size;
        case Collider::Kind::Sphere:
            return static_cast<const SphereCollider&>(c).radius == k.radius;
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            return cap.radius == k.radius && cap.height == k.height && cap.direction == k.direction;
        }
    }
    return false;
}

// Beyond this many additions the static tree is rebuilt whatever its size.
constexpr int kMinFixedRebuild = 32;

// Moves a new proxy from the broadphase's moving tree to its static tree at once, instead of after the two
// steps the broadphase waits to see that it stays put. The stage lists are doubly linked through `links`.
void SettleInFixedTree(btDbvtBroadphase& bp, btDbvtProxy& p) {
    constexpr int kFixedStage = btDbvtBroadphase::STAGECOUNT;
    if (p.stage == kFixedStage) return;
    if (p.links[0]) {
        p.links[0]->links[1] = p.links[1];
    } else {
        bp.m_stageRoots[p.stage] = p.links[1];
    }
    if (p.links[1]) p.links[1]->links[0] = p.links[0];
    bp.m_sets[btDbvtBroadphase::DYNAMIC_SET].remove(p.leaf);
    p.leaf =
        bp.m_sets[btDbvtBroadphase::FIXED_SET].insert(btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax), &p);
    p.stage = kFixedStage;
    p.links[0] = nullptr;
    p.links[1] = bp.m_stageRoots[kFixedStage];
    if (p.links[1]) p.links[1]->links[0] = &p;
    bp.m_stageRoots[kFixedStage] = &p;
}

// Adds a record to a list that keeps each record's place in `slot`.
template <class Entry>
void Enlist(std::vector<Entry>& list, Entry entry, size_t ColliderRec::*slot) {
    (*entry).*slot = list.size();
    list.push_back(std::move(entry));
}

// Takes a record out of such a list: the last entry moves into its place.
template <class Entry>
void Unlist(std::vector<Entry>& list, const ColliderRec& r, size_t ColliderRec::*slot) {
    const size_t at = r.*slot;
    if (at + 1 != list.size()) {
        list[at] = std::move(list.back());
        (*list[at]).*slot = at;
    }
    list.pop_back();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Registration

void PhysicsSystem::Impl::AddBody(RigidBody& rb) {
    auto rec = std::make_unique<BodyRec>();
    BodyRec& b = *rec;
    b.component = &rb;
    b.serial = nextSerial++;
    b.props = PropsOf(rb);
    b.layer = rb.gameObject().layer;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(b.props.mass, kMinExtent), nullptr, &b.empty);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<physics_detail::Node*>(&b));
    btTransform pose = ObjectPose(rb.transform());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setLinearVelocity(ToBt(Access::PendingVelocity(rb)));
    b.body->setAngularVelocity(ToBt(Access::PendingAngularVelocity(rb)));
    Access::Rec(rb) = &b;
    bodies.push_back(std::move(rec));
    // Colliders below may now belong to this body instead of a farther one (or none).
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (ColliderRec* r = Access::Rec(*c)) {
            r->ownerDirty = true;
            MarkDirty(*r);
        }
    }
    structureDirty = true;
}

void PhysicsSystem::Impl::RemoveBody(RigidBody& rb) {
    BodyRec* b = Access::Rec(rb);
    DropJointsOf(*b);
    LeaveWorld(*b);
    for (ColliderRec* r : b->solids) {
        r->placement = Placement::None;
        r->body = nullptr;
        r->owner = nullptr;
        r->childIndex = -1;
        r->ownerDirty = true;
        MarkDirty(*r);
    }
    for (ColliderRec* r : b->attached) {
        RemoveStandalone(*r);
        r->placement = Placement::None;
        r->body = nullptr;
        r->owner = nullptr;
        r->ownerDirty = true;
        MarkDirty(*r);
    }
    while (b->compound.getNumChildShapes() > 0) {
        b->compound.removeChildShapeByIndex(b->compound.getNumChildShapes() - 1);
    }
    // A body that comes back starts at rest.
    Access::PendingVelocity(rb) = Vec3(0);
    Access::PendingAngularVelocity(rb) = Vec3(0);
    Access::Rec(rb) = nullptr;
    std::erase_if(bodies, [b](const std::unique_ptr<BodyRec>& p) { return p.get() == b; });
    structureDirty = true;
}

void PhysicsSystem::Impl::AddCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    rec->component = &c;
    rec->object = &c.gameObject();
    rec->serial = nextSerial++;
    rec->isCharacter = dynamic_cast<CharacterController*>(&c) != nullptr;
    rec->ownerDirty = true;
    Access::Rec(c) = rec.get();
    MarkDirty(*rec);
    Enlist(collidersOn[rec->object], rec.get(), &ColliderRec::onSlot);
    Enlist(colliders, std::move(rec), &ColliderRec::listSlot);
    c.transform().AddMirror();
    structureDirty = true;
}

void PhysicsSystem::Impl::RemoveCollider(Collider& c) {
    ColliderRec* r = Access::Rec(c);
    Detach(*r);
    // Leaving without an exit: the pair simply ends.
    DropPairsOf(r->serial);
    if (r->marked) dirty[r->dirtySlot] = nullptr;
    if (auto on = collidersOn.find(r->object); on != collidersOn.end()) {
        Unlist(on->second, *r, &ColliderRec::onSlot);
        if (on->second.empty()) collidersOn.erase(on);
    }
    c.transform().RemoveMirror();
    Access::Rec(c) = nullptr;
    Unlist(colliders, *r, &ColliderRec::listSlot);
    structureDirty = true;
}

// ---------------------------------------------------------------------------------------------------------
// Placement

// The body nearest above the collider (its own object's first). Looking for a body on an object walks
// its components, so within one sync each object's answer is kept: an object carrying thousands of
// colliders is walked once, not once per collider.
BodyRec* PhysicsSystem::Impl::FindOwner(Collider& c) {
    std::vector<const GameObject*>& walked = ownerScratch;
    walked.clear();
    BodyRec* found = nullptr;
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        const GameObject& obj = t->gameObject();
        if (auto known = ownerOf.find(&obj); known != ownerOf.end()) {
            found = known->second;
            break;
        }
        walked.push_back(&obj);
        if (RigidBody* rb = obj.GetComponent<RigidBody>()) {
            if (BodyRec* b = Access::Rec(*rb)) {
                found = b;
                break;
            }
        }
    }
    for (const GameObject* obj : walked) ownerOf.emplace(obj, found);
    return found;
}

void PhysicsSystem::Impl::Detach(ColliderRec& r) {
    if (r.placement == Placement::Standalone) {
        RemoveStandalone(r);
        if (r.body) Unlist(r.body->attached, r, &ColliderRec::bodySlot);
    } else if (r.placement == Placement::Child) {
        BodyRec& b = *r.body;
        // The compound changes shape: the body leaves the world and comes back rebuilt at the next sync.
        // It is emptied now, once for all the colliders that leave it before then (taking children out
        // one by one would walk it once per collider).
        LeaveWorld(b);
        while (b.compound.getNumChildShapes() > 0) {
            b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
        }
        Unlist(b.solids, r, &ColliderRec::bodySlot);
        b.shapeDirty = true;
    }
    r.placement = Placement::None;
    r.body = nullptr;
    r.owner = nullptr;
    r.childIndex = -1;
    structureDirty = true;
}

void PhysicsSystem::Impl::PlaceStandalone(ColliderRec& r) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(r.shape.get());
    obj->setUserPointer(static_cast<physics_detail::Node*>(&r));
    const bool moving = r.body || r.isCharacter;
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    btTransform pose = ColliderPose(*r.component);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    obj->setFriction(kFriction);
    // Static colliders sleep, so the step never looks at them unless something comes near.
    obj->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (moving) {
        dynamics.addCollisionObject(obj.get(), btBroadphaseProxy::KinematicFilter,
                                    btBroadphaseProxy::AllFilter);
    } else {
        AddFixed(*obj);
    }
    r.fixed = !moving;
    r.movedAlone = true;
    r.bullet = std::move(obj);
    r.placement = Placement::Standalone;
}

// Bullet walks its list of collision objects several times every step, whatever sleeps. A static collider
// needs none of those walks: pairs, rays and sweeps find it through the broadphase, so it lives there
// alone and costs nothing until something comes near.
void PhysicsSystem::Impl::AddFixed(btCollisionObject& obj) {
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    fixedChanges.emplace_back(lo, hi);
    btBroadphaseProxy* proxy =
        broadphase.createProxy(lo, hi, obj.getCollisionShape()->getShapeType(), &obj,
                               btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter, &dispatcher);
    obj.setBroadphaseHandle(proxy);
    SettleInFixedTree(broadphase, *static_cast<btDbvtProxy*>(proxy));
    // Colliders laid out in a row go in nearest-first, which makes the tree a chain that every ray and
    // every moving body's update walks end to end; rebuilt after each eighth of growth, it stays balanced.
    btDbvt& tree = broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
    if (++fixedSinceRebuild >= std::max(kMinFixedRebuild, tree.m_leaves / 8)) {
        // Top-down splits all the way: the bottom-up pass below the default threshold is cubic.
        tree.optimizeTopDown(3);
        fixedSinceRebuild = 0;
    }
}

void PhysicsSystem::Impl::RemoveStandalone(ColliderRec& r) {
    if (!r.bullet) return;
    if (r.fixed) {
        btBroadphaseProxy* proxy = r.bullet->getBroadphaseHandle();
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        r.bullet->setBroadphaseHandle(nullptr);
    } else {
        dynamics.removeCollisionObject(r.bullet.get());
    }
    r.bullet.reset();
    r.fixed = false;
}

void PhysicsSystem::Impl::MarkDirty(ColliderRec& r) {
    if (r.marked) return;
    r.marked = true;
    Enlist(dirty, &r, &ColliderRec::dirtySlot);
}

// Every collider at or below a queued transform: it moved, or one of its fields or its layer changed.
void PhysicsSystem::Impl::MarkMoved(const Transform& t) {
    if (t.mirrorsBelow() == 0) return;
    if (t.mirrors() > 0) {
        if (auto on = collidersOn.find(&t.gameObject()); on != collidersOn.end()) {
            for (ColliderRec* r : on->second) MarkDirty(*r);
        }
    }
    for (const Transform* child : t.children()) MarkMoved(*child);
}

void PhysicsSystem::Impl::SyncCollider(ColliderRec& r, bool parentingChanged, uint64_t now) {
    Collider& c = *r.component;
    const GameObject& obj = *r.object;
    const Transform& t = obj.transform();
    const bool moved = t.worldChangeStamp() > r.syncedStamp;
    r.syncedStamp = now;
    if (parentingChanged && moved) r.ownerDirty = true;
    BodyRec* owner = r.body;
    if (r.ownerDirty) {
        owner = FindOwner(c);
        r.ownerDirty = false;
    }
    const Placement want = owner && !c.isTrigger && !r.isCharacter ? Placement::Child : Placement::Standalone;
    const bool unplaced = r.placement == Placement::None;
    bool reshape = !r.shape;
    ShapeKey key = r.key;
    if (unplaced || moved || reshape) {
        key = KeyOf(c, t.lossyScale());
        reshape = reshape || !(key == r.key);
    } else if (!SameSize(r.key, c)) {
        key = KeyOf(c, r.key.scale);
        reshape = true;
    }
    const int layer = obj.layer;
    const bool refilter = c.isTrigger != r.trigger || layer != r.layer;
    if (unplaced || reshape || refilter || owner != r.body || want != r.placement) {
        Detach(r);
        if (reshape) {
            r.shape = MakeShape(key);
            r.key = key;
        }
        r.trigger = c.isTrigger;
        r.layer = layer;
        r.body = owner;
        r.owner = owner;
        r.hasBody = owner != nullptr || r.isCharacter;
        r.dynamic = false;
        if (want == Placement::Child) {
            r.childLocal = ObjectPose(owner->component->transform()).inverse() * ColliderPose(c);
            r.placement = Placement::Child;
            Enlist(owner->solids, &r, &ColliderRec::bodySlot);
            owner->shapeDirty = true;
        } else {
            PlaceStandalone(r);
            if (owner) Enlist(owner->attached, &r, &ColliderRec::bodySlot);
        }
        return;
    }
    if (!moved) return;
    if (r.placement == Placement::Standalone) {
        btTransform pose = ColliderPose(c);
        if (SamePose(pose, r.bullet->getWorldTransform())) return;
        r.bullet->setWorldTransform(pose);
        dynamics.updateSingleAabb(r.bullet.get());
        r.movedAlone = true;
        if (r.fixed) {
            btVector3 lo, hi;
            r.bullet->getCollisionShape()->getAabb(pose, lo, hi);
            fixedChanges.emplace_back(lo, hi);
        }
    } else {
        BodyRec& b = *r.body;
        btTransform local = ObjectPose(b.component->transform()).inverse() * ColliderPose(c);
        if (SamePose(local, r.childLocal)) return;
        r.childLocal = local;
        // A compound waiting to be rebuilt takes every child's pose then; its child indices are stale.
        if (b.shapeDirty) return;
        b.compound.updateChildTransform(r.childIndex, local, true);
        b.childMoved = true;
    }
}

void PhysicsSystem::Impl::Sync(bool forStep) {
    const bool parentingChanged = Transform::LastParentingStamp() > syncedParenting;
    Transform::TakeQueued(world, moved);
    for (const Transform* t : moved) MarkMoved(*t);
    // A ray with nothing changed since the last look needs no work.
    if (!forStep && dirty.empty() && !structureDirty && !everythingDirty && !parentingChanged &&
        Transform::CurrentStamp() == syncedAll) {
        return;
    }
    if (everythingDirty) {
        for (auto& b : bodies) {
            LeaveWorld(*b);
            b->shapeDirty = true;
        }
        for (auto& r : colliders) {
            if (r->placement == Placement::Standalone) Detach(*r);
            MarkDirty(*r);
        }
        everythingDirty = false;
    }
    const uint64_t now = Transform::CurrentStamp();
    // In registration order, as Bullet receives them; a collider marked again meanwhile waits for the next.
    syncing.swap(dirty);
    std::erase(syncing, nullptr);
    std::sort(syncing.begin(), syncing.end(),
              [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
    ownerOf.clear();
    for (ColliderRec* r : syncing) {
        r->marked = false;
        SyncCollider(*r, parentingChanged, now);
    }
    syncing.clear();
    ownerOf.clear();
    for (auto& b : bodies) SyncBody(*b, forStep, now);
    syncedParenting = Transform::LastParentingStamp();
    syncedAll = now;
    structureDirty = false;
}

}  // namespace engine
