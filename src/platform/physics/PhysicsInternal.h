// Inside the physics world: the Bullet objects that stand for each live body and collider, the pair
// filter, and the contact bookkeeping. Only the physics sources include this.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Object.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace engine::physics_detail {

struct BodyRec;
struct ColliderRec;

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// What the pair filter knows about one Bullet collision object (its user pointer).
struct Node {
    enum class Kind { Body, Collider } kind;
    BodyRec* owner = nullptr;  // the body this object moves with (a body's own compound: itself)
    bool trigger = false;
    bool hasBody = false;  // moves as a body: a rigid body or a character controller
    bool dynamic = false;  // pushed by contacts
    int layer = 0;
    explicit Node(Kind k) : kind(k) {}
};

// Where a collider sits in Bullet.
enum class Placement {
    None,        // not yet placed (or its body went away): placed at the next sync
    Child,       // a child shape of its body's compound
    Standalone,  // a collision object of its own: static, a trigger, or a character controller
};

// The inputs a collider's shape was built from.
struct ShapeKey {
    Collider::Kind kind = Collider::Kind::Box;
    Vec3 size{0, 0, 0};
    float radius = 0;
    float height = 0;
    CapsuleAxis direction = CapsuleAxis::Y;
    Vec3 center{0, 0, 0};
    Vec3 scale{1, 1, 1};
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderRec : Node {
    ColliderRec() : Node(Kind::Collider) {}
    // What every step looks at comes first, to keep that look within two cache lines.
    Collider* component = nullptr;
    const GameObject* object = nullptr;  // the component's object, kept at hand for the per-step look
    uint64_t syncedStamp = 0;            // transform stamps up to this are mirrored
    Placement placement = Placement::None;
    bool isCharacter = false;
    bool marked = false;      // waiting in the dirty list
    bool ownerDirty = true;   // the owning body must be looked up again
    BodyRec* body = nullptr;  // the body it belongs to (Child or attached Standalone)
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    uint64_t serial = 0;                        // registration order: contacts are sorted by it
    std::unique_ptr<btCollisionObject> bullet;  // Standalone only
    bool fixed = false;   // Standalone without a body: known to the broadphase only, not to the world's list
    int childIndex = -1;  // Child only
    bool movedAlone = false;  // Standalone with a body: placed or moved since the last step
    btTransform childLocal = btTransform::getIdentity();
    // Where the record stands in the lists that hold it, so that leaving one costs the same however long
    // it is (the last entry takes the place): the system's list, its object's, the dirty list, and its
    // body's solids or attached colliders.
    size_t listSlot = 0;
    size_t onSlot = 0;
    size_t dirtySlot = 0;
    size_t bodySlot = 0;
};

struct BodyProps {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    RigidBodyConstraints constraints;
    bool operator==(const BodyProps&) const = default;
};

struct BodyRec : Node {
    BodyRec() : Node(Kind::Body) {}
    RigidBody* component = nullptr;
    uint64_t serial = 0;
    btCompoundShape compound{false, 0};
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> solids;    // compound children in child order (while shapeDirty, any order)
    std::vector<ColliderRec*> attached;  // standalone colliders that move with it
    bool shapeDirty = true;              // compound rebuilt at the next sync
    bool childMoved = false;             // bounds must be refreshed
    bool inWorld = false;
    BodyProps props;
    uint64_t syncedStamp = 0;
    btVector3 stepStartVelocity{0, 0, 0};
};

// A joint and the Bullet constraint built for it while both its bodies are in the world.
struct JointRec {
    Joint* component = nullptr;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
};

// A touching pair of colliders, a before b in registration order.
struct ContactPair {
    uint64_t a = 0, b = 0;
    Ref<Collider> ca, cb;
    bool trigger = false;
    bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool SameAs(const ContactPair& o) const { return a == o.a && b == o.b; }
};

// A run of contact points of one manifold between the same two colliders, seen from the pair's first one.
struct Touch {
    uint64_t sa, sb;  // the two colliders' serials, sa < sb
    ColliderRec* a;
    ColliderRec* b;
    const btPersistentManifold* manifold;
    int first, count;  // the run's points in the manifold
    bool swapped;      // the manifold's first object is b
    int order;         // the run's place in the walk over the manifolds
};

struct PairFilter : btOverlapFilterCallback {
    const uint32_t* layerMasks = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

bool ShouldPair(const Node& a, const Node& b, const uint32_t* layerMasks);

// The component side of a record (the components keep it private).
struct Access {
    static BodyRec*& Rec(RigidBody& b) { return b.rec_; }
    static ColliderRec*& Rec(Collider& c) { return c.rec_; }
    static JointRec*& Rec(Joint& j) { return j.rec_; }
    static PhysicsSystem*& System(Joint& j) { return j.system_; }
    static PhysicsSystem*& System(RigidBody& b) { return b.system_; }
    static PhysicsSystem*& System(Collider& c) { return c.system_; }
    static Vec3& PendingVelocity(RigidBody& b) { return b.velocity_; }
    static Vec3& PendingAngularVelocity(RigidBody& b) { return b.angularVelocity_; }
};

// A collider's component, or nullptr when the record is gone.
Collider* ColliderOf(const btCollisionObject* object, int childIndex);
// Lively enough to take part in a contact or a ray: live, and not being destroyed.
bool Alive(const Component* c);

// Shared by the colliders' and the bodies' side of the sync.
constexpr float kFriction = 0.6f;
constexpr float kMinExtent = 1e-4f;

inline btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

inline bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

inline BodyProps PropsOf(const RigidBody& rb) {
    return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.constraints};
}

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsSystem::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    physics_detail::PairFilter filter;
    uint32_t layerMasks[32];

    std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;         // registration order
    std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders;  // registration order
    // The live colliders of each object, for finding them when its transform moves.
    std::unordered_map<const GameObject*, std::vector<physics_detail::ColliderRec*>> collidersOn;
    uint64_t nextSerial = 1;
    bool structureDirty = false;   // records were added, removed or left the world since the last sync
    bool everythingDirty = false;  // the layer matrix changed: every object re-enters the world
    uint64_t syncedParenting = 0;
    uint64_t syncedAll = 0;
    std::vector<std::unique_ptr<physics_detail::JointRec>> joints;
    std::vector<physics_detail::ContactPair> pairs;  // sorted
    // Scratch for gathering the step's contacts, kept to spare the allocations.
    std::vector<physics_detail::ContactPair> pairScratch;
    std::vector<physics_detail::Touch> touchScratch;
    // Colliders to look at in the next sync: new, unplaced, edited or moved. The others cost nothing.
    // A removed collider leaves a null in its place.
    std::vector<physics_detail::ColliderRec*> dirty;
    std::vector<physics_detail::ColliderRec*> syncing;  // the dirty list being worked through
    std::vector<Transform*> moved;                      // scratch for the world's queue of moved transforms
    // Where static colliders were placed or moved since the last step: sleeping triggers there wake for it.
    std::vector<std::pair<btVector3, btVector3>> fixedChanges;
    int fixedSinceRebuild = 0;  // fixed colliders added to the broadphase's static tree since it was rebuilt
    float dampingStep = 0;      // the step length the bodies' damping was worked out for

    // Registration.
    void AddBody(RigidBody& rb);
    void RemoveBody(RigidBody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);

    // Mirroring scene state into Bullet (PhysicsSync.cpp). `forStep` also picks up body settings.
    void Sync(bool forStep);
    void MarkDirty(physics_detail::ColliderRec& r);
    void MarkMoved(const Transform& t);
    void SyncCollider(physics_detail::ColliderRec& r, bool parentingChanged, uint64_t now);
    void SyncBody(physics_detail::BodyRec& b, bool forStep, uint64_t now);
    void Detach(physics_detail::ColliderRec& r);
    void PlaceStandalone(physics_detail::ColliderRec& r);
    void RemoveStandalone(physics_detail::ColliderRec& r);
    void AddFixed(btCollisionObject& obj);
    void RebuildBody(physics_detail::BodyRec& b);
    void EnterWorld(physics_detail::BodyRec& b);
    void LeaveWorld(physics_detail::BodyRec& b);
    void ApplyProps(physics_detail::BodyRec& b);
    void ApplyGravity(physics_detail::BodyRec& b);
    void ApplyDamping(physics_detail::BodyRec& b);
    void SleepWithBodies();
    void WriteBack();
    physics_detail::BodyRec* FindOwner(Collider& c);
    // Each object's nearest body, found during the current sync (bodies do not come or go within one).
    std::unordered_map<const GameObject*, physics_detail::BodyRec*> ownerOf;
    std::vector<const GameObject*> ownerScratch;

    // Joints (Joint.cpp): built before a step once both bodies are in the world, dropped before either
    // leaves it.
    void SyncJoints();
    void DropJoint(physics_detail::JointRec& j);
    void DropJointsOf(const physics_detail::BodyRec& b);

    // Contacts (PhysicsContacts.cpp).
    void CollectAndDispatch();
    void DropPairsOf(uint64_t serial);
};

}  // namespace engine
