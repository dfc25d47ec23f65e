// Gives its rigid body one random push and spin when it first starts.
#pragma once

#include "platform/core/World.h"

class RandomTorque : public engine::Component {
public:
    void Start() override;
};
