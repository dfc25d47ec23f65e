/*
 * Scales the turn by frame time, so frame rate does not change its speed.
 */
#include "props/PlaneRotation.h"

#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(PlaneRotation) {}

void PlaneRotation::Update() {
    transform().Rotate({0, world().time().deltaTime, 0});
}
