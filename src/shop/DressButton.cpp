/*
 * Gives the shared WearableButton its dress-specific parts: the preference keys, the CustomPlayer
 * method and the name "Dress".
 */
#include "shop/DressButton.h"

#include "economy/SaveKeys.h"
#include "platform/scene/Reflection.h"
#include "player/CustomPlayer.h"

GOBBLE_REGISTER(DressButton, WearableButton) {
    GOBBLE_FIELD(number);
}

WearableButton::Kind DressButton::kind() const {
    return {SaveKeys::kDressMat, SaveKeys::kActivatedGame3, &CustomPlayer::Change_Dress, "Dress"};
}
