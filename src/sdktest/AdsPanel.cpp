/*
 * Wires the advert tab's buttons to the SDK when the panel starts. Show and hide requests go
 * through SDKManager, while readiness queries go straight to OrbiSDKInterface. Both are looked up
 * at the press, so an interface replaced after start-up is still the one used.
 */
#include "sdktest/AdsPanel.h"

#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKManager.h"
#include "sdktest/SdkTestButtons.h"

GOBBLE_REGISTER(AdsPanel) {
    GOBBLE_FIELD(ShowBannerAD);
    GOBBLE_FIELD(HideBannerAD);
    GOBBLE_FIELD(GetInterFlag);
    GOBBLE_FIELD(ShowInterAD);
    GOBBLE_FIELD(GetRewardADFlag);
    GOBBLE_FIELD(ShowRewardAD);
    GOBBLE_FIELD(GetBigNativeAD);
    GOBBLE_FIELD(ShowBigNativeAD);
}

void AdsPanel::Start() {
    engine::World& w = world();
    sdktest::Bind(ShowBannerAD, [&w] { SDKManager::Instance(w).ShowBanner("0"); });
    sdktest::Bind(HideBannerAD, [&w] { SDKManager::Instance(w).HidenBanner(); });
    // The readiness answers are asked for and not shown.
    sdktest::Bind(GetInterFlag, [&w] { (void)OrbiSDKInterface::Instance(w).getIntersFlag(); });
    sdktest::Bind(ShowInterAD, [&w] { SDKManager::Instance(w).ShowInters(); });
    sdktest::Bind(GetRewardADFlag, [&w] { (void)OrbiSDKInterface::Instance(w).getVideoFlag(); });
    sdktest::Bind(ShowRewardAD, [&w] {
        // Set at each press and before the request, because other panels assign the same handler
        // slot and the answer must find this one in place.
        OrbiSDKInterface::Instance(w).OnRewardVideo = sdktest::LogRewardResult;
        SDKManager::Instance(w).ShowReward();
    });
    sdktest::Bind(GetBigNativeAD, [&w] { (void)OrbiSDKInterface::Instance(w).getBigNativeFlag(); });
    sdktest::Bind(ShowBigNativeAD, [&w] { SDKManager::Instance(w).ShowBigNative(); });
}
