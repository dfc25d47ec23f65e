/*
 * Adds to the current height each frame, keeping no base height; Speed is the largest step in one
 * frame.
 */
#include "props/SphereHover.h"

#include <cmath>

#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(SphereHover) {
    GOBBLE_FIELD(Speed);
    GOBBLE_FIELD(Offset);
}

void SphereHover::Update() {
    engine::Vec3 p = transform().position();
    p.y += static_cast<float>(std::sin(world().time().time + Offset)) * Speed;
    transform().SetPosition(p);
}
