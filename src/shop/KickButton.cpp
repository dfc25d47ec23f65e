/*
 * Sells a kick for coins or for a rewarded advert, with both paths ending in Unlock. Choosing a
 * kick is separate: K0 to K4 store their own fixed number, not Kicknumber.
 */
#include "shop/KickButton.h"

#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"
#include "shop/CoinPurchase.h"
#include "shop/EnterShop.h"
#include "shop/ShopItem.h"
#include "shop/ShopPrices.h"

GOBBLE_REGISTER(KickButton) {
    GOBBLE_FIELD(tipsText);
    GOBBLE_FIELD(Kicknumber);
    GOBBLE_FIELD(BuyAmount);
    GOBBLE_FIELD(buyed);
    GOBBLE_FIELD(G_count);
    GOBBLE_FIELD(Glow);
    GOBBLE_FIELD(shop);
    GOBBLE_OP(ButtonClicked);
    GOBBLE_OP(AdButtonClicked);
    GOBBLE_OP(K0);
    GOBBLE_OP(K1);
    GOBBLE_OP(K2);
    GOBBLE_OP(K3);
    GOBBLE_OP(K4);
}

void KickButton::Awake() {
    BuyAmount = ShopPriceFor(world(), "Kick", Kicknumber, BuyAmount);
}

void KickButton::ButtonClicked() {
    // Unlock runs as the purchase's own writes, after the price is taken and inside the same
    // batch. A refused purchase never reaches it.
    shop::CoinPurchase(world(), BuyAmount, G_count, [this](engine::Prefs&) { Unlock(); });
}

void KickButton::AdButtonClicked() {
    MineSDKManager::Instance(world()).ShowReward(gameObject(), AdReward());
}

std::function<void()> KickButton::AdReward() {
    // The advert may finish after this button is gone, so the callback holds a reference and
    // checks it instead of capturing this.
    return [self = engine::Ref<KickButton>(this)] {
        if (KickButton* k = self.get()) k->Unlock();
    };
}

void KickButton::Unlock() {
    engine::Prefs& prefs = world().prefs();
    engine::PrefsBatch batch(prefs);
    prefs.SetInt(SaveKeys::kLastTxt1, Kicknumber);
    // Without a ShopItem on the object, only the kick number above is stored.
    if (ShopItem* item = gameObject().GetComponent<ShopItem>()) item->BuyItem();
}

void KickButton::ChooseKick(int32_t kick) {
    engine::Prefs& prefs = world().prefs();
    engine::PrefsBatch batch(prefs);
    prefs.SetInt(SaveKeys::kKick, kick);
    // The gate is what makes the character play the chosen kick.
    prefs.SetInt(SaveKeys::kActivatedGame1, 1);
}
