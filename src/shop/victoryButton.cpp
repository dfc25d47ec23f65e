/*
 * Unlocks a victory pose for coins or for a rewarded advert, and separately saves which pose is
 * chosen. Both ways of unlocking end in Unlock, while the V0 to V5 controls go straight to
 * ChoosePose with their own fixed number, not VPosenumber.
 */
#include "shop/victoryButton.h"

#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"
#include "shop/CoinPurchase.h"
#include "shop/ShopItem.h"
#include "shop/ShopPrices.h"

GOBBLE_REGISTER(victoryButton) {
    GOBBLE_FIELD(tipsText);
    GOBBLE_FIELD(VPosenumber);
    GOBBLE_FIELD(BuyAmount);
    GOBBLE_FIELD(buyed);
    GOBBLE_FIELD(G_count);
    GOBBLE_OP(ButtonClicked);
    GOBBLE_OP(AdButtonClicked);
    GOBBLE_OP(V0);
    GOBBLE_OP(V1);
    GOBBLE_OP(V2);
    GOBBLE_OP(V3);
    GOBBLE_OP(V4);
    GOBBLE_OP(V5);
}

void victoryButton::Awake() {
    BuyAmount = ShopPriceFor(world(), "Victory", VPosenumber, BuyAmount);
}

void victoryButton::ButtonClicked() {
    // Unlock is the purchase's saving step. It fetches the world's preferences itself, so the
    // argument goes unused.
    shop::CoinPurchase(world(), BuyAmount, G_count, [this](engine::Prefs&) { Unlock(); });
}

void victoryButton::AdButtonClicked() {
    MineSDKManager::Instance(world()).ShowReward(gameObject(), AdReward());
}

std::function<void()> victoryButton::AdReward() {
    // The advert can outlast the button, so the reference is checked again when the reward
    // arrives.
    return [self = engine::Ref<victoryButton>(this)] {
        if (victoryButton* v = self.get()) v->Unlock();
    };
}

// The store item is looked for on the parent alone; a button at the root, or a parent without a
// ShopItem, gives null.
ShopItem* victoryButton::ParentItem() const {
    const engine::Transform* parent = gameObject().transform().parent();
    return parent ? parent->gameObject().GetComponent<ShopItem>() : nullptr;
}

// Without a parent item the pose number is still saved, but nothing is marked bought. BuyItem
// opens its own batch inside this one.
void victoryButton::Unlock() {
    engine::Prefs& prefs = world().prefs();
    engine::PrefsBatch batch(prefs);
    prefs.SetInt(SaveKeys::kLastTxt2, VPosenumber);
    if (ShopItem* item = ParentItem()) item->BuyItem();
}

void victoryButton::ChoosePose(int32_t pose) {
    engine::Prefs& prefs = world().prefs();
    engine::PrefsBatch batch(prefs);
    prefs.SetInt(SaveKeys::kVictory, pose);
    // The gate is what makes the character play the chosen pose.
    prefs.SetInt(SaveKeys::kActivatedGame2, 1);
}
