/*
 * Works out whether one shop item is locked, bought or in use from two saved values: the item's
 * own flag and the active item id. OnEnable sets a first state once. Update then recomputes it on
 * every call, so BuyItem and UseItem just write keys and the controls follow at the next Update.
 * The fields set on State there are never saved themselves.
 */
#include "shop/ShopItem.h"

#include "economy/SaveKeys.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "shop/EnterShop.h"
#include "shop/StoreManager.h"

GOBBLE_REGISTER(ShopItem) {
    GOBBLE_FIELD(id);
    GOBBLE_FIELD(cost);
    GOBBLE_FIELD(itemName);
    GOBBLE_FIELD(State);
    GOBBLE_FIELD(buyButton);
    GOBBLE_FIELD(useButton);
    GOBBLE_FIELD(usingButton);
    GOBBLE_FIELD(shop);
    GOBBLE_FIELD(Kicknumber);
    GOBBLE_FIELD(VPosenumber);
    GOBBLE_FIELD(manager);
    GOBBLE_FIELD(buyed);
    GOBBLE_OP(BuyItem);
    GOBBLE_OP(UseItem);
}

namespace {

}  // namespace

void ShopItem::OnEnable() {
    if (started_) return;
    started_ = true;
    const engine::Prefs& prefs = world().prefs();
    if (prefs.GetInt(SaveKeys::kActiveItem) == id)
        State = state::active;
    else if (prefs.GetInt(itemName) == 1)
        State = state::bought;
    else
        State = state::locked;
}

void ShopItem::Update() {
    // The buy control follows the store balance; a layout without the keeper leaves it at 0.
    const StoreManager* keeper = manager.get();
    // Copied afresh each time, because StoreManager owns the balance and this is just a snapshot
    // for the comparison below.
    money = keeper ? keeper->money : 0;
    const engine::Prefs& prefs = world().prefs();
    // Ownership is tested before the active id, so an item whose flag is not 1 shows as locked
    // even while its id is the active one.
    const bool owned = prefs.GetInt(itemName) == 1;
    if (owned && prefs.GetInt(SaveKeys::kActiveItem) == id)
        State = state::active;
    else if (owned)
        State = state::bought;
    else
        State = state::locked;
    engine::SetActiveIfLive(buyButton, State == state::locked);
    engine::SetActiveIfLive(useButton, State == state::bought);
    engine::SetActiveIfLive(usingButton, State == state::active);
    if (engine::GameObject* buy = buyButton.get()) {
        // Equality is enough: with cost 500, a balance of 500 enables the control and 499 disables
        // it.
        if (auto* b = buy->GetComponent<engine::Button>()) b->interactable = money >= cost;
    }
}

// Takes no coins itself; the buttons that call it settle payment or the grant first. Buying also
// puts the item in use, so the previously active item falls back to bought at its next Update.
void ShopItem::BuyItem() {
    engine::Prefs& prefs = world().prefs();
    engine::PrefsBatch batch(prefs);
    prefs.SetInt(itemName, 1);
    prefs.SetInt(SaveKeys::kActiveItem, id);
}

void ShopItem::UseItem() {
    engine::Prefs& prefs = world().prefs();
    engine::PrefsBatch batch(prefs);
    prefs.SetInt(SaveKeys::kLastTxt2, VPosenumber);
    prefs.SetInt(SaveKeys::kLastTxt1, Kicknumber);
    prefs.SetInt(SaveKeys::kActiveItem, id);
}
