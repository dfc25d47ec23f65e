/*
 * Gives the shared WearableButton its hat-specific parts: the preference keys, the CustomPlayer
 * method and the name "Hat".
 */
#include "shop/HatButton.h"

#include "economy/SaveKeys.h"
#include "platform/scene/Reflection.h"
#include "player/CustomPlayer.h"

GOBBLE_REGISTER(HatButton, WearableButton) {
    GOBBLE_FIELD(Hatnumber);
}

WearableButton::Kind HatButton::kind() const {
    return {SaveKeys::kHat, SaveKeys::kActivatedGame, &CustomPlayer::ChangeHat, "Hat"};
}
