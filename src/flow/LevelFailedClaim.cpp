/*
 * Hides the claim control at each showing and reveals it once enough frame time has been added up.
 */
#include "flow/LevelFailedClaim.h"

#include "platform/scene/Reflection.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

GOBBLE_REGISTER(LevelFailedClaim) {
    GOBBLE_FIELD(butClaim);
    GOBBLE_FIELD(timer);
    GOBBLE_FIELD(curTime);
}

void LevelFailedClaim::OnEnable() {
    curTime = 0;
    if (engine::GameObject* b = butClaim.get()) b->SetActive(false);
}

void LevelFailedClaim::Update() {
    if (curTime < timer) {
        curTime += world().time().deltaTime;
        return;
    }
    engine::GameObject* b = butClaim.get();
    // Checking activeSelf avoids activating the control again on every later frame.
    if (b && !b->activeSelf()) b->SetActive(true);
}
