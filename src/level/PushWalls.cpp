/*
 * Sets the slide bool on a child animator and starts a sequence that plays the sound after a
 * delay; each call starts its own, so two calls give two sounds.
 */
#include "level/PushWalls.h"

#include "audio/AudioManager_New.h"
#include "level/LevelNames.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(PushWalls) {
    GOBBLE_OP(PushWall);
}

void PushWalls::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    pushWall = engine::Ref(gameObject().GetComponentInChildren<engine::Animator>());
}

void PushWalls::PushWall() {
    if (pushWall) pushWall->SetBool(LevelAnim::kPushWall, true);
    StartSequence(PushSound());
}

engine::Sequence PushWalls::PushSound() {
    co_await engine::WaitSeconds{0.5f};
    // Looked up after the wait, so no pointer is held across it.
    if (AudioManager_New* audio = AudioManager_New::instance(world()).get()) audio->PushWallSound();
}
