/*
 * Runs a count on a failure panel as a coroutine that advances once per frame. OnEnable clears the
 * state before starting it, since the coroutine works on the component's fields and would
 * otherwise carry on from the last showing. The restart control appears when the loop ends.
 */
#include "flow/LevelFailed.h"

#include "platform/scene/Reflection.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(LevelFailed) {
    GOBBLE_FIELD(timer);
    GOBBLE_FIELD(timerText);
    GOBBLE_FIELD(Restart);
    GOBBLE_FIELD(count);
    GOBBLE_FIELD(interval);
    GOBBLE_FIELD(totatTime);
    GOBBLE_OP(RestartIntractable);
}

namespace {

constexpr int32_t kCountSeconds = 3;
// The ring fills over the count's nominal length.
constexpr float kRingSeconds = 3.0f;

}  // namespace

void LevelFailed::OnEnable() {
    if (engine::Image* ring = timer.get()) ring->SetFillAmount(0);
    // Overwrites any value the scene gave this field, so the length is fixed by the constant.
    count = kCountSeconds;
    interval = 0;
    totatTime = 0;
    if (engine::Button* b = Restart.get()) b->gameObject().SetActive(false);
    // Hiding the panel stopped the previous count with it, so only this one runs.
    StartSequence(StartCountDown());
}

void LevelFailed::RestartIntractable() {
    if (engine::Button* b = Restart.get()) b->gameObject().SetActive(true);
}

engine::Sequence LevelFailed::StartCountDown() {
    while (totatTime < count) {
        interval += world().time().deltaTime;
        if (interval >= 1.0f) {
            // The remainder is dropped, so each second lasts until the first frame at or past 1.0.
            // With 0.3 s frames that is four frames, or 1.2 s.
            interval = 0;
            ++totatTime;
        }
        co_await engine::WaitEndOfFrame{};
        if (engine::Text* t = timerText.get()) t->text = std::to_string(totatTime);
        if (engine::Image* ring = timer.get())
            ring->SetFillAmount(ring->fillAmount() + world().time().deltaTime / kRingSeconds);
        // Moves on to the next frame; without it the loop could add the same deltaTime twice.
        co_await engine::WaitFrame{};
    }
    RestartIntractable();
}
