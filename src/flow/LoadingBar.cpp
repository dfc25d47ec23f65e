/*
 * Fills the image in proportion to the time since the last enable, which empties it again.
 */
#include "flow/LoadingBar.h"

#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Image.h"

GOBBLE_REGISTER(LoadingBar) {
    GOBBLE_FIELD(fill);
    GOBBLE_FIELD(seconds);
    GOBBLE_FIELD(elapsed);
}

void LoadingBar::OnEnable() {
    elapsed = 0;
    if (engine::Image* f = fill.get()) f->SetFillAmount(0);
}

void LoadingBar::Update() {
    elapsed += world().time().deltaTime;
    // A zero or negative period shows a full bar.
    if (engine::Image* f = fill.get()) f->SetFillAmount(seconds > 0 ? elapsed / seconds : 1.0f);
}
