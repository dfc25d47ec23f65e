/*
 * Reacts only to a collider whose object carries the runner's tag.
 */
#include "props/RunnerCue.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"
#include "props/CorridorPlayer.h"

GOBBLE_REGISTER(RunnerCue) {
    GOBBLE_FIELD(target);
    GOBBLE_FIELD(param);
    GOBBLE_FIELD(fired);
}

void RunnerCue::OnTriggerEnter(engine::Collider& other) {
    if (fired || other.gameObject().tag != corridor_player::kTag) return;
    engine::GameObject* t = target.get();
    if (!t && transform().parent()) t = &transform().parent()->gameObject();
    if (!t) return;
    // Latched only after a target is found, so an entry that finds none leaves the cue ready for a
    // later one.
    fired = true;
    for (engine::Animator* a : t->GetComponentsInChildren<engine::Animator>()) a->SetBool(param, true);
}
