// Turns its object about its own vertical axis by a fixed angle every frame (so faster at a higher frame
// rate).
#pragma once

#include "platform/core/World.h"

class rotate : public engine::Component {
public:
    float RotateSpeed = 50;  // degrees per frame
    void Update() override;
};
