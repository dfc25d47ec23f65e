/*
 * Burns from set-up until the player's entry stops the flames and disables their collider.
 */
#include "level/FireDespencer.h"

#include "level/LevelNames.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(FireDespencer, FireFlames) {
    GOBBLE_OP(FireOff);
}

void FireDespencer::SetUp() {
    Burn(true);
}

void FireDespencer::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelTags::kPlayer)) return;
    FireOff();
    Arm(false);
}

void FireDespencer::FireOff() {
    // Otherwise a later Start would run SetUp and relight the fire.
    Switched();
    Burn(false);
}
