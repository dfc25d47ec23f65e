/*
 * Adds the step to its own running angles, which it reads from the transform once, on the first
 * physics step.
 */
#include "props/StepRotator.h"

#include <cmath>

#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(StepRotator) {
    GOBBLE_FIELD(eulerStep);
}

void StepRotator::FixedUpdate() {
    if (!counting_) {
        angles_ = transform().localEulerAngles();
        counting_ = true;
    }
    // The remainder keeps its sign: 350 plus 20 gives 10, and -350 less 20 gives -10.
    for (int i = 0; i < 3; ++i) angles_[i] = std::fmod(angles_[i] + eulerStep[i], 360.0f);
    transform().SetLocalEulerAngles(angles_);
}
