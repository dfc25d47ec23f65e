// Bobs its object up and down on a sine of the time since the game started.
#pragma once

#include "platform/core/World.h"

class SphereHover : public engine::Component {
public:
    float Speed = 0.005f;
    float Offset = 1;
    void Update() override;
};
