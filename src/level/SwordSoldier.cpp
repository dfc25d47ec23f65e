#include "level/SwordSoldier.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(SwordSoldier) {
    type.Field("speed", &SwordSoldier::speed)
        .Field("moveright", &SwordSoldier::moveright)
        .Op("AttackPlayer", &SwordSoldier::AttackPlayer)
        .Op("Dead", &SwordSoldier::Dead);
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
