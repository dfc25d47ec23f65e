// Turns its object by a fixed step of Euler angles every physics step, so at the same rate whatever the
// frame rate.
#pragma once

#include "platform/core/World.h"

class StepRotator : public engine::Component {
public:
    engine::Vec3 eulerStep{0, 0, 0};  // degrees added to the local Euler angles every physics step
    void FixedUpdate() override;

private:
    // The angles it has turned to, kept here rather than read back from the rotation each step: read back,
    // a turn past 90 degrees about x comes out as a different triple and the step would undo itself.
    engine::Vec3 angles_{0, 0, 0};
    bool counting_ = false;
};
