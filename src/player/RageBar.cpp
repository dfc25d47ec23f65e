/*
 * Fills the rage icon on each update with shared rage divided by maxRage.
 */
#include "player/RageBar.h"

#include "platform/scene/Reflection.h"
#include "platform/ui/Image.h"

GOBBLE_REGISTER(RageBar) {
    GOBBLE_FIELD(RageIcon);
}

void RageBar::Update() {
    if (engine::Image* icon = RageIcon.get()) icon->SetFillAmount(Rage(world()) / maxRage);
}
