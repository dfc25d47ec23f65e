// A character controller: a capsule that moves only when told to, stopping at and sliding along solid
// colliders. It reports triggers like a kinematic body and is never pushed.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class CharacterController : public CapsuleCollider {
public:
    // Gap kept between the capsule and what it stops against.
    float skinWidth = 0.02f;
    // Surfaces up to this steepness (degrees) count as ground.
    float slopeLimit = 45;

    // Moves the object by `motion` (world units), sliding once along the first surface in the way.
    // Returns the distance actually covered. A disabled controller does not move.
    float Move(Vec3 motion);
    // The last Move ended touching ground.
    bool isGrounded() const { return grounded_; }

private:
    bool grounded_ = false;
};

}  // namespace engine
