// A kick animation of the shop: bought for coins or unlocked by a rewarded advert, and chosen with one of
// the five use controls, which also switch the kick gate on so the character plays it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/World.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class EnterShop;

class KickButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> tipsText;
    int32_t Kicknumber = 0;
    int32_t BuyAmount = 0;
    bool buyed = false;
    engine::Ref<engine::Text> G_count;
    engine::Ref<engine::Image> Glow;
    engine::Ref<EnterShop> shop;

    // Takes the kick's price from the shop's table.
    void Awake() override;
    void ButtonClicked();
    void AdButtonClicked();
    // What a granted advert does: the item is unlocked without coins.
    std::function<void()> AdReward();
    void K0() { ChooseKick(0); }
    void K1() { ChooseKick(1); }
    void K2() { ChooseKick(2); }
    void K3() { ChooseKick(3); }
    void K4() { ChooseKick(4); }

private:
    void Unlock();
    void ChooseKick(int32_t kick);
};
