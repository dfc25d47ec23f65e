/*
 * Asks for the interstitial first, then the banner, on each enable without a first-run guard.
 */
#include "shop/Shop1.h"

#include "platform/scene/Reflection.h"
#include "sdk/MineSDKManager.h"

GOBBLE_REGISTER(Shop1) {}

void Shop1::OnEnable() {
    MineSDKManager& ads = MineSDKManager::Instance(world());
    ads.ShowInters();
    ads.ShowBanner("0");
}
