// A plain smoothed follow camera: after every frame's work it covers a fixed fraction of the way to the
// followed object's position less an offset.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"

class CamFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    engine::Vec3 offset{0, 0, 0};
    // Fraction of the remaining distance covered each frame (clamped to 0..1).
    float smoothSpeed = 0.125f;

    void LateUpdate() override;
};
