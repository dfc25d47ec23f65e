/*
 * Requests an interstitial, then a big native advert, on every enable, without a first-time guard.
 */
#include "flow/PlayResult.h"

#include "platform/scene/Reflection.h"

#include "platform/core/World.h"
#include "sdk/MineSDKManager.h"

GOBBLE_REGISTER(PlayResult) {}

void PlayResult::OnEnable() {
    MineSDKManager& ads = MineSDKManager::Instance(world());
    ads.ShowInters();
    ads.ShowBigNative();
}
