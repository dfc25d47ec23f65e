// The advert tab of the SDK test screen: banner, interstitial, rewarded video and big native advert, each
// with its readiness query.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Button;
}

class AdsPanel : public engine::Component {
public:
    engine::Ref<engine::Button> ShowBannerAD;
    engine::Ref<engine::Button> HideBannerAD;
    engine::Ref<engine::Button> GetInterFlag;
    engine::Ref<engine::Button> ShowInterAD;
    engine::Ref<engine::Button> GetRewardADFlag;
    engine::Ref<engine::Button> ShowRewardAD;
    engine::Ref<engine::Button> GetBigNativeAD;
    engine::Ref<engine::Button> ShowBigNativeAD;

    void Start() override;
};
