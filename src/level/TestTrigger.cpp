/*
 * Finds a child animator once, at the first enable, and sets its test bool when the registered
 * operation runs; without an animator the operation does nothing.
 */
#include "level/TestTrigger.h"

#include "level/LevelNames.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(TestTrigger) {
    GOBBLE_OP(AttackPlayerTest);
}

void TestTrigger::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    Testanim = engine::Ref(gameObject().GetComponentInChildren<engine::Animator>());
}

void TestTrigger::AttackPlayerTest() {
    if (Testanim) Testanim->SetBool(LevelAnim::kTest, true);
}
