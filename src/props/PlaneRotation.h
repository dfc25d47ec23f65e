// Turns its object about its own vertical axis at one degree per second.
#pragma once

#include "platform/core/World.h"

class PlaneRotation : public engine::Component {
public:
    void Update() override;
};
