// The physics world of one game world: owns the Bullet dynamics world, mirrors every live rigid body and
// collider into it, runs one simulation step per fixed step of the frame loop, delivers trigger and
// collision callbacks, and answers ray casts.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace engine {

class Collider;
class RigidBody;
class CharacterController;
class Joint;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    RigidBody* rigidbody = nullptr;    // the collider's body, if it has one
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

class PhysicsSystem : public WorldService<PhysicsSystem> {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    // The world's physics, created on first use.

    // Scene default (0, -9.81, 0).
    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    // The layer collision matrix (layers by number, 0..31; everything collides by default). A pair of
    // colliders meets only when their layers collide. A compound body is filtered by its own object's layer.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // The nearest solid collider along the ray, within `maxDistance`, on a layer in `layerMask`. Triggers
    // and colliders that contain the origin are not hit, so volumes around the track never block a test.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = Layers::kAll);

    // One simulation step: mirror what changed, step, write bodies back to their transforms, deliver
    // contacts.
    SystemPhase phase() const override { return SystemPhase::Physics; }
    void FixedStep(float dt) override;

    // Bookkeeping the tests read.
    int bodyCount() const;
    int colliderCount() const;
    int contactPairCount() const;
    // Simulated bodies that are not asleep.
    int awakeBodyCount() const;

    // Components register while they are live (OnEnable to OnDisable).
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Joint& joint);
    void Unregister(Joint& joint);

    struct Impl;

private:
    friend class CharacterController;
    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
