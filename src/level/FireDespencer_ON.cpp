/*
 * Keeps flames and collider off at set-up, then turns both on at the player's entry.
 */
#include "level/FireDespencer_ON.h"

#include "level/LevelNames.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(FireDespencer_ON, FireFlames) {
    GOBBLE_OP(FireON);
}

void FireDespencer_ON::SetUp() {
    Burn(false);
    Arm(false);
}

void FireDespencer_ON::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelTags::kPlayer)) return;
    FireON();
    Arm(true);
}

void FireDespencer_ON::FireON() {
    // Otherwise a later Start would run SetUp and put the fire out.
    Switched();
    Burn(true);
}
