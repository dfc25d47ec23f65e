/*
 * Keeps the store balance in the money field, which ShopItem reads to enable its buy control.
 * OnEnable fills it once from the saved key, and Update shows it and saves it when it differs, so
 * a change to the field reaches the save at the next Update.
 */
#include "shop/StoreManager.h"

#include <string>

#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(StoreManager) {
    GOBBLE_FIELD(deleteKeystash);
    GOBBLE_FIELD(showName);
    GOBBLE_FIELD(withGrayscale);
    GOBBLE_FIELD(changeBackgroundColor);
    GOBBLE_FIELD(money);
    GOBBLE_FIELD(money_text);
    GOBBLE_FIELD(activeColor);
    GOBBLE_FIELD(boughtColor);
    GOBBLE_FIELD(lockedColor);
    GOBBLE_FIELD(backgroundImage);
    GOBBLE_FIELD(items);
}

void StoreManager::OnEnable() {
    if (started_) return;
    started_ = true;
    engine::Prefs& prefs = world().prefs();
    engine::PrefsBatch batch(prefs);
    // The wipe comes before the read below, so a wiped store starts again from kFreshMoney.
    if (deleteKeystash) {
        prefs.DeleteKey(SaveKeys::kActiveItem);
        prefs.DeleteKey(SaveKeys::kMoney);
    }
    money = prefs.GetInt(SaveKeys::kMoney, kFreshMoney);
    for (const Item& item : items) {
        // Deleting comes first so that items marked bought from the start are owned even after a
        // wipe.
        if (deleteKeystash) prefs.DeleteKey(item.name);
        if (item.bought) prefs.SetInt(item.name, 1);
    }
}

void StoreManager::Update() {
    if (engine::Text* label = money_text.get()) label->text = std::to_string(money);
    engine::Prefs& prefs = world().prefs();
    // Rewriting an unchanged value would only cost a commit per frame; the saved value is the same.
    if (!prefs.HasKey(SaveKeys::kMoney) || prefs.GetInt(SaveKeys::kMoney) != money)
        prefs.SetInt(SaveKeys::kMoney, money);
}
