// What the hat, dress and shorts buttons of the shop share: a coin purchase that saves the choice with
// its activation flag and the item's bought flag and then refreshes the preview, and choosing an owned
// item again. Each kind names its index, its two saved keys and the preview's refresh.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/World.h"

namespace engine {
class Button;
class Prefs;
class Text;
}  // namespace engine
class CustomPlayer;
class EnterShop;

class WearableButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> tipsText;
    // The shop's preview model, refreshed after a purchase.
    engine::Ref<CustomPlayer> customPlayer;
    int32_t BuyAmount = 0;
    bool buyed = false;
    // Shows the coin balance after a purchase.
    engine::Ref<engine::Text> G_count;
    engine::Ref<engine::Button> button;
    engine::Ref<EnterShop> shop;

    // Takes the item's price from the shop's table.
    void Awake() override;
    void ButtonClicked();
    // Selects the item already owned.
    void Buyed();
    // The item becomes the player's without coins, as a purchase leaves it: owned, in use and worn from
    // the next time the character is dressed.
    void Grant();

protected:
    struct Kind {
        std::string_view indexKey;
        std::string_view gateKey;
        void (CustomPlayer::*refresh)();
        std::string_view priceKind;  // its kind in the shop's price table
    };
    virtual Kind kind() const = 0;
    virtual int32_t itemIndex() const = 0;

private:
    // What a purchase and a grant save: the choice with its activation flag, and the item bought and in use.
    void SaveOwned(engine::Prefs& prefs);
    bool LockedState = false;
};
