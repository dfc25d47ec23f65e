// A joint ties this object's rigid body to another one at an anchor point: the two may swing about it
// within a cone and twist about the joint's axis within a limit, as the limbs of a ragdoll do. It holds
// while both bodies are simulated and not kinematic-only, and is rebuilt from their poses of that moment
// whenever either body re-enters the physics world.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class PhysicsSystem;
class RigidBody;
namespace physics_detail {
struct JointRec;
struct Access;
}  // namespace physics_detail

class Joint : public Component {
public:
    ~Joint() override;

    // Scene data; read when the joint is built.
    Ref<RigidBody> connectedBody;
    // The pivot, in this object's local space.
    Vec3 anchor{0, 0, 0};
    // The twist axis, in this object's local space.
    Vec3 axis{0, 1, 0};
    float swingLimit = 40;  // degrees either way
    float twistLimit = 20;  // degrees either way

    // The Bullet constraint exists: both bodies are in the physics world.
    bool connected() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::Access;
    physics_detail::JointRec* rec_ = nullptr;
    PhysicsSystem* system_ = nullptr;
};

}  // namespace engine
