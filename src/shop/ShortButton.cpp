#include "shop/ShortButton.h"

#include "economy/SaveKeys.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/CustomPlayer.h"
#include "shop/CoinPurchase.h"
#include "shop/EnterShop.h"
#include "shop/ShopItem.h"

GOBBLE_REGISTER(ShortButton) {
    GOBBLE_FIELD(tipsText);
    GOBBLE_FIELD(customPlayer);
    GOBBLE_FIELD(number);
    GOBBLE_FIELD(BuyAmount);
    GOBBLE_FIELD(buyed);
    GOBBLE_FIELD(G_count);
    GOBBLE_FIELD(button);
    GOBBLE_FIELD(shop);
    GOBBLE_FIELD(previous);
    GOBBLE_OP(ButtonClicked);
    GOBBLE_OP(Buyed);
}

void ShortButton::ButtonClicked() {
    ShopItem* item = gameObject().GetComponent<ShopItem>();
    const bool bought = shop::CoinPurchase(world(), BuyAmount, G_count, [&](engine::Prefs& prefs) {
        prefs.SetInt(SaveKeys::kShortMat, number);
        prefs.SetInt(SaveKeys::kActivatedGame4, 1);
        if (item) item->BuyItem();
    });
    if (!bought) return;
    if (CustomPlayer* preview = customPlayer.get()) preview->Change_Short();
}

void ShortButton::Buyed() {
    world().prefs().SetInt(SaveKeys::kShortMat, number);
}
