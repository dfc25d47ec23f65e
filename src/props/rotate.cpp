/*
 * Applies RotateSpeed without scaling: the default 50 at 60 updates a second makes 3000 degrees.
 */
#include "props/rotate.h"

#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(rotate) {
    GOBBLE_FIELD(RotateSpeed);
}

void rotate::Update() {
    transform().Rotate({0, RotateSpeed, 0});
}
