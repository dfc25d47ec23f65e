/*
 * Spawns the intact wall on first enable and the broken pieces on BreakWall, both through
 * SpawnHere, which parents the copy to this object at its own position and rotation.
 */
#include "level/Wallparent.h"

#include "audio/AudioManager_New.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(Wallparent) {
    GOBBLE_FIELD(destructableBricks);
    GOBBLE_FIELD(Breakablewall);
    GOBBLE_FIELD(breaked);
    GOBBLE_OP(BreakWall);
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
