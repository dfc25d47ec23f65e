/*
 * Eases this object towards the player's position with the offset subtracted, and stays put
 * without a player.
 */
#include "boss/CamFollow.h"

#include <algorithm>

#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(CamFollow) {
    GOBBLE_FIELD(player);
    GOBBLE_FIELD(offset);
    GOBBLE_FIELD(smoothSpeed);
}

void CamFollow::LateUpdate() {
    if (!player) return;
    // Above 1 the camera would overshoot; below 0 it would back away.
    float k = std::clamp(smoothSpeed, 0.0f, 1.0f);
    engine::Vec3 c = transform().position();
    engine::Vec3 target = player->transform().position() - offset;
    transform().SetPosition(c + (target - c) * k);
}
