/*
 * Sells or grants a wearable item, leaving the details of its kind to the subclass through kind()
 * and itemIndex(). ButtonClicked and Grant both save through SaveOwned, so the two leave the same
 * keys behind.
 */
#include "shop/WearableButton.h"

#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/CustomPlayer.h"
#include "shop/CoinPurchase.h"
#include "shop/EnterShop.h"
#include "shop/ShopItem.h"
#include "shop/ShopPrices.h"

GOBBLE_REGISTER_BASE(WearableButton) {
    GOBBLE_FIELD(tipsText);
    GOBBLE_FIELD(customPlayer);
    GOBBLE_FIELD(BuyAmount);
    GOBBLE_FIELD(buyed);
    GOBBLE_FIELD(G_count);
    GOBBLE_FIELD(button);
    GOBBLE_FIELD(shop);
    GOBBLE_OP(ButtonClicked);
    GOBBLE_OP(Buyed);
}

void WearableButton::SaveOwned(engine::Prefs& prefs) {
    const Kind k = kind();
    prefs.SetInt(k.indexKey, itemIndex());
    prefs.SetInt(k.gateKey, 1);
    if (ShopItem* item = gameObject().GetComponent<ShopItem>()) item->BuyItem();
}

// The amount set in the scene is passed as the fallback, so it stays when the table has no price.
void WearableButton::Awake() {
    BuyAmount = ShopPriceFor(world(), kind().priceKind, itemIndex(), BuyAmount);
}

void WearableButton::ButtonClicked() {
    // SaveOwned is handed to the purchase as its saving step, and a refused purchase ends before
    // the preview is touched.
    const bool bought =
        shop::CoinPurchase(world(), BuyAmount, G_count, [&](engine::Prefs& prefs) { SaveOwned(prefs); });
    if (!bought) return;
    if (CustomPlayer* preview = customPlayer.get()) (preview->*kind().refresh)();
}

void WearableButton::Grant() {
    engine::Prefs& prefs = world().prefs();
    engine::PrefsBatch batch(prefs);
    SaveOwned(prefs);
}

// Writes the choice alone; the activation key is set by SaveOwned.
void WearableButton::Buyed() {
    world().prefs().SetInt(kind().indexKey, itemIndex());
}
