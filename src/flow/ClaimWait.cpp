#include "flow/ClaimWait.h"

#include <algorithm>

#include "flow/LevelFailedClaim.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Image.h"

GOBBLE_REGISTER(ClaimWait) {
    GOBBLE_FIELD(hold);
    GOBBLE_FIELD(wait);
    GOBBLE_FIELD(fill);
}

void ClaimWait::Refresh() {
    LevelFailedClaim* delay = hold.get();
    if (!delay) return;
    engine::GameObject* claim = delay->butClaim.get();
    // A missing claim control counts as still waiting.
    const bool waiting = !claim || !claim->activeSelf();
    if (engine::GameObject* w = wait.get(); w && w->activeSelf() != waiting) w->SetActive(waiting);
    if (engine::Image* f = fill.get()) {
        // 1.5 of 3 seconds gives 0.5; a delay of zero or less shows full and avoids the division.
        f->SetFillAmount(delay->timer > 0 ? std::clamp(delay->curTime / delay->timer, 0.0f, 1.0f) : 1.0f);
    }
}
