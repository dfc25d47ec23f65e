// A rigid body: the object moves under gravity, forces and contacts (or, kinematic, only by its transform
// and pushes what it meets). Its colliders, and those of children without a body of their own, make up
// its shape.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

template <class S>
class StructFields;
class PhysicsSystem;
namespace physics_detail {
struct BodyRec;
struct Access;
}  // namespace physics_detail

// How AddForce and AddTorque read their vector.
enum class ForceMode {
    Force,           // a force in newtons, spread over the next physics step
    Impulse,         // a change of momentum, at once
    VelocityChange,  // a change of velocity, at once, whatever the mass
    Acceleration,    // an acceleration over the next physics step, whatever the mass
};

// Axes the body may not move along or turn about (world axes).
struct RigidBodyConstraints {
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    static RigidBodyConstraints FreezeRotation() { return {false, false, false, true, true, true}; }
    bool operator==(const RigidBodyConstraints&) const = default;
    static void Describe(StructFields<RigidBodyConstraints>& f);
};

class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    // Scene data; changes take effect from the next physics step.
    float mass = 1;
    float drag = 0;             // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidBodyConstraints constraints;

    // Velocity in units per second. Setting it overrides what physics had (it still acts on the next step).
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    // Angular velocity in radians per second, about world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre` that fades linearly to nothing at `radius` (radius 0: full strength at any
    // distance). The push direction is taken from a centre lowered by `upwardsModifier`, so a positive
    // modifier lifts what it throws.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    // Where physics holds the body's origin (its transform follows after every step).
    Vec3 position() const;
    // Registered with the physics world (on an active object, enabled).
    bool simulated() const { return rec_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::Access;
    physics_detail::BodyRec* rec_ = nullptr;
    PhysicsSystem* system_ = nullptr;
    // Held while the body is not simulated; handed to physics when it is.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
};

}  // namespace engine
