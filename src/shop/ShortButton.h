// Shorts of the shop: bought for coins (chosen, put on the preview and marked bought) or, once owned, chosen
// again.
#pragma once

#include <cstdint>

#include "platform/core/World.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class CustomPlayer;
class EnterShop;

class ShortButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> tipsText;
    // The shop's preview model, refreshed after a purchase.
    engine::Ref<CustomPlayer> customPlayer;
    int32_t number = 0;
    int32_t BuyAmount = 0;
    bool buyed = false;
    // Shows the coin balance after a purchase.
    engine::Ref<engine::Text> G_count;
    engine::Ref<engine::Button> button;
    engine::Ref<EnterShop> shop;
    int32_t previous = -1;

    void ButtonClicked();
    // Selects the item already owned.
    void Buyed();

private:
    bool LockedState = false;
};
