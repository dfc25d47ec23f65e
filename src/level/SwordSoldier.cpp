#include "level/SwordSoldier.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(SwordSoldier) {
    GOBBLE_FIELD(speed);
    GOBBLE_FIELD(moveright);
    GOBBLE_OP(AttackPlayer);
    GOBBLE_OP(Dead);
}

void SwordSoldier::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    thisanim = gameObject().GetComponent<engine::Animator>();
    Xpos = transform().position().x;
}

void SwordSoldier::AttackPlayer() {
    speed = 0;
    if (thisanim) thisanim->SetBool("SwordHit", true);
}

void SwordSoldier::Dead() {
    if (thisanim) thisanim->SetTrigger("death");
}
