// Keeps a separate collider object with a parent object it is not a child of: at the offset it had from the
// parent when it started (in the parent's axes, so it swings round with it), turned as the parent turns and
// scaled as the parent is, in the ratio it started with. It follows after each frame's updates, and switches
// its own object off when the parent's object is inactive or gone.
#pragma once

#include "platform/core/World.h"

class ColliderFollower : public engine::Component {
public:
    engine::Ref<engine::GameObject> parent;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vec3 offset_{0, 0, 0};        // from the parent, in its axes
    engine::Quat turn_{1, 0, 0, 0};       // this object's rotation relative to the parent's
    engine::Vec3 scaleRatio_{1, 1, 1};    // this object's world scale over the parent's
};
