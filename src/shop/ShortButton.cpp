/*
 * Supplies what WearableButton needs to sell shorts: the saved choice key, the activation key, the
 * preview refresh and the price kind.
 */
#include "shop/ShortButton.h"

#include "economy/SaveKeys.h"
#include "platform/scene/Reflection.h"
#include "player/CustomPlayer.h"

GOBBLE_REGISTER(ShortButton, WearableButton) {
    GOBBLE_FIELD(number);
    GOBBLE_FIELD(previous);
}

WearableButton::Kind ShortButton::kind() const {
    return {SaveKeys::kShortMat, SaveKeys::kActivatedGame4, &CustomPlayer::Change_Short, "Short"};
}
