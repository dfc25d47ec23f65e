// Colliders: the solid or trigger volumes of scene objects (box, sphere, capsule), and what a contact
// callback is told about a collision. A collider belongs to the rigid body on its object or on its nearest
// ancestor that has one; without a body it is static.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Mirrored.h"
#include "platform/scene/ReflectionFwd.h"

namespace engine {

class PhysicsSystem;
class RigidBody;
namespace physics_detail {
struct ColliderRec;
struct Access;
}  // namespace physics_detail

class Collider : public Component {
public:
    ~Collider() override;

    // Scene data; changes (like those of the subclasses' sizes) take effect from the next physics step
    // (or ray cast): assigning one tells the physics world to look at this collider again.
    // A trigger reports entry and exit and blocks nothing.
    Mirrored<bool, Component> isTrigger{*this, false};
    // Centre of the volume in the object's local space.
    Mirrored<Vec3, Component> center{*this, Vec3(0, 0, 0)};

    enum class Kind { Box, Sphere, Capsule };
    virtual Kind kind() const = 0;
    // The rigid body this collider belongs to: on its object or its nearest ancestor; nullptr when static.
    RigidBody* attachedRigidbody() const;
    // Registered with the physics world (on an active object, enabled).
    bool simulated() const { return rec_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;

private:
    friend struct physics_detail::Access;
    physics_detail::ColliderRec* rec_ = nullptr;
    PhysicsSystem* system_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Mirrored<Vec3, Component> size{*this, Vec3(1, 1, 1)};
    Kind kind() const override { return Kind::Box; }
};

class SphereCollider : public Collider {
public:
    Mirrored<float, Component> radius{*this, 0.5f};
    Kind kind() const override { return Kind::Sphere; }
};

enum class CapsuleAxis : int32_t { X, Y, Z };
template <>
struct EnumNames<CapsuleAxis> {
    static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};

class CapsuleCollider : public Collider {
public:
    Mirrored<float, Component> radius{*this, 0.5f};
    // End to end, caps included.
    Mirrored<float, Component> height{*this, 2.0f};
    Mirrored<CapsuleAxis, Component> direction{*this, CapsuleAxis::Y};
    Kind kind() const override { return Kind::Capsule; }
};

struct ContactPoint {
    Vec3 point{0, 0, 0};   // on the other collider's surface
    Vec3 normal{0, 1, 0};  // from the other collider toward this one
    float separation = 0;  // negative when the two overlap
};

// What OnCollisionEnter is told. Valid for the duration of the call only.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    RigidBody* rigidbody = nullptr;    // the other collider's body, if it has one
    Collider* thisCollider = nullptr;  // ours
    // The other side's velocity minus ours, as they met.
    Vec3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
