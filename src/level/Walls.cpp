/*
 * Holds two wall obstacles that share no state. One spawns an intact wall under itself on first
 * enable and loose pieces on each break; the other sets a slide bool on a child animator and plays
 * its sound half a second later from a coroutine.
 */
#include "level/Walls.h"

#include "audio/AudioManager_New.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(Wallparent) {
    GOBBLE_FIELD(destructableBricks);
    GOBBLE_FIELD(Breakablewall);
    GOBBLE_OP(BreakWall);
}

GOBBLE_REGISTER(PushWalls) {
    GOBBLE_OP(PushWall);
}

void Wallparent::OnEnable() {
    if (firstEnabled_) return;
    // Without this flag a later enable would add another intact wall.
    firstEnabled_ = true;
    SpawnHere(Breakablewall);
}

void Wallparent::SpawnHere(const engine::Prefab& wall) {
    if (!wall) return;
    engine::Instantiate(world(), *wall, {&transform(), transform().position(), transform().rotation()});
}

void Wallparent::BreakWall() {
    if (AudioManager_New* audio = AudioManager_New::instance(world()).get()) audio->WallHitSound();
    SpawnHere(destructableBricks);
}

void PushWalls::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    pushWall = gameObject().GetComponentInChildren<engine::Animator>();
}

void PushWalls::PushWall() {
    if (pushWall) pushWall->SetBool("PushWall", true);
    StartSequence(PushSound());
}

engine::Sequence PushWalls::PushSound() {
    co_await engine::WaitSeconds{0.5f};
    if (AudioManager_New* audio = AudioManager_New::instance(world()).get()) audio->PushWallSound();
}
