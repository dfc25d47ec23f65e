// A victory pose of the shop: bought for coins or unlocked by a rewarded advert (its store item sits on
// the parent object), and chosen with one of the six use controls, which also switch the victory gate on.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/World.h"

namespace engine {
class Text;
}
class ShopItem;

class victoryButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> tipsText;
    int32_t VPosenumber = 0;
    int32_t BuyAmount = 0;
    bool buyed = false;
    engine::Ref<engine::Text> G_count;

    // Takes the pose's price from the shop's table.
    void Awake() override;
    void ButtonClicked();
    void AdButtonClicked();
    std::function<void()> AdReward();
    void V0() { ChoosePose(0); }
    void V1() { ChoosePose(1); }
    void V2() { ChoosePose(2); }
    void V3() { ChoosePose(3); }
    void V4() { ChoosePose(4); }
    void V5() { ChoosePose(5); }

private:
    ShopItem* ParentItem() const;
    void Unlock();
    void ChoosePose(int32_t pose);
};
