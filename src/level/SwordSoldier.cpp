/*
 * Walks back and forth between two world x limits: each update picks the direction from the
 * position, passes it to the animator, then moves. Attacking, dying and the swing sound are
 * separate registered operations.
 */
#include "level/SwordSoldier.h"

#include "audio/AudioManager_New.h"
#include "level/LevelNames.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(SwordSoldier) {
    GOBBLE_FIELD(speed);
    GOBBLE_FIELD(moveright);
    GOBBLE_FIELD(Xpos);
    GOBBLE_OP(AttackPlayer);
    GOBBLE_OP(Dead);
    GOBBLE_OP(playSwingSound);
}

void SwordSoldier::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    thisanim = engine::Ref(gameObject().GetComponent<engine::Animator>());
    Xpos = transform().position().x;
}

void SwordSoldier::Update() {
    Movement();
}

void SwordSoldier::Movement() {
    const float x = transform().position().x;
    // Between the limits neither test passes, so the last direction holds. The animator's bool is
    // the opposite of the field: at x = 3 the field turns true and the bool false.
    if (x >= kTurnHighX) {
        moveright = true;
        if (thisanim) thisanim->SetBool(LevelAnim::kMoveRight, false);
    }
    if (x <= kTurnLowX) {
        moveright = false;
        if (thisanim) thisanim->SetBool(LevelAnim::kMoveRight, true);
    }
    // Scaled by frame time: at speed 0.4 a 0.02 s frame moves 0.008 units.
    const float step = speed * world().time().deltaTime;
    transform().Translate({moveright ? step : -step, 0, 0}, engine::Space::Self);
}

void SwordSoldier::AttackPlayer() {
    // Movement still runs every update, but each step is now zero.
    speed = 0;
    if (thisanim) thisanim->SetBool(LevelAnim::kSwordHit, true);
}

void SwordSoldier::Dead() {
    if (thisanim) thisanim->SetTrigger(LevelAnim::kDeath);
}

void SwordSoldier::playSwingSound() {
    if (AudioManager_New* audio = AudioManager_New::instance(world()).get()) audio->playEnemyswordSound();
}
