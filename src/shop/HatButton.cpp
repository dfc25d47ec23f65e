#include "shop/HatButton.h"

#include "economy/SaveKeys.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/CustomPlayer.h"
#include "shop/CoinPurchase.h"
#include "shop/EnterShop.h"
#include "shop/ShopItem.h"

GOBBLE_REGISTER(HatButton) {
    GOBBLE_FIELD(tipsText);
    GOBBLE_FIELD(customPlayer);
    GOBBLE_FIELD(Hatnumber);
    GOBBLE_FIELD(BuyAmount);
    GOBBLE_FIELD(buyed);
    GOBBLE_FIELD(G_count);
    GOBBLE_FIELD(button);
    GOBBLE_FIELD(shop);

    GOBBLE_OP(ButtonClicked);
    GOBBLE_OP(Buyed);
}

void HatButton::ButtonClicked() {
    ShopItem* item = gameObject().GetComponent<ShopItem>();
    const bool bought = shop::CoinPurchase(world(), BuyAmount, G_count, [&](engine::Prefs& prefs) {
        prefs.SetInt(SaveKeys::kHat, Hatnumber);
        prefs.SetInt(SaveKeys::kActivatedGame, 1);
        if (item) item->BuyItem();
    });
    if (!bought) return;
    if (CustomPlayer* preview = customPlayer.get()) preview->ChangeHat();
}

void HatButton::Buyed() {
    world().prefs().SetInt(SaveKeys::kHat, Hatnumber);
}
