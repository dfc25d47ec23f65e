/*
 * Finds the animator once, at the first enable, and sets its roll flag on request; nothing in this
 * class clears it again.
 */
#include "level/BarrelScript.h"

#include "level/LevelNames.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(BarrelScript) {
    GOBBLE_OP(BarrelMove);
}

void BarrelScript::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    Barrel = engine::Ref(gameObject().GetComponentInChildren<engine::Animator>());
}

void BarrelScript::BarrelMove() {
    if (Barrel) Barrel->SetBool(LevelAnim::kBarrelMove, true);
}
