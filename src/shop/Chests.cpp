/*
 * Opens a chest in exchange for one held key. OnEnable finds the parent ShowChest, the label and
 * the picture once; Down then uses them to pay out coins or hand over the screen's hat. The key
 * count belongs to RunScreens and the coin total to ShowChest, so the chests of one screen share
 * both.
 */
#include "shop/Chests.h"

#include <string>

#include "economy/SaveKeys.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/RunScreens.h"
#include "shop/CoinPurchase.h"
#include "shop/ShowChest.h"

GOBBLE_REGISTER(Chests) {
    GOBBLE_FIELD(Bonus);
    GOBBLE_FIELD(GiftBox);
    GOBBLE_OP(Down);
}

void Chests::OnEnable() {
    // Setup runs once, so enabling the object again does not close an opened chest.
    if (started_) return;
    started_ = true;
    showchest = engine::Ref(gameObject().GetComponentInParent<ShowChest>());
    // The label starts hidden, so the search has to look at inactive children too.
    thistext = engine::Ref(gameObject().GetComponentInChildren<engine::Text>(true));
    engine::Transform* chest = gameObject().transform().Find(kChestChild);
    image = engine::Ref(chest ? chest->gameObject().GetComponent<engine::Image>() : nullptr);
    if (engine::Image* i = image.get()) i->gameObject().SetActive(true);
    if (engine::Text* t = thistext.get()) t->gameObject().SetActive(false);
    Opened = false;
}

void Chests::Down() {
    ShowChest* screen = showchest.get();
    RunScreens* ui = screen ? screen->uimanage.get() : nullptr;
    // An opened chest, a missing screen or an empty key count stops here, so the count cannot drop
    // below zero through Down.
    if (Opened || !ui || ui->heldKeys() == 0) return;
    if (GiftBox) {
        // showGift spends the key and sets Opened, which is why this branch does neither itself.
        showGift(screen->ShowHat ? screen->ShowHat->sprite : engine::AssetPath{});
        engine::Prefs& prefs = world().prefs();
        // The batch keeps the two records of the same hat together in the store.
        engine::PrefsBatch batch(prefs);
        prefs.SetInt(SaveKeys::Indexed(SaveKeys::kHatPrefix, screen->SendNumber), 1);
        prefs.SetInt(SaveKeys::Indexed(SaveKeys::kHatUnlockedPrefix, screen->SendNumber), 1);
        return;
    }
    // The upper bound is exclusive, hence the + 1: Range(100, 200) can give 199 but not 200.
    Bonus = world().random().Range(kMinBonus, kMaxBonus + 1);
    --ui->heldKeys();
    if (engine::Text* t = thistext.get()) {
        t->text = std::to_string(Bonus);
        t->gameObject().SetActive(true);
    }
    if (engine::Image* i = image.get()) i->gameObject().SetActive(false);
    Opened = true;
    // The sum stops at the int32 bound: a Total of 2147483600 plus 150 becomes 2147483647 instead
    // of wrapping.
    screen->Total = shop::SaturatingAdd(screen->Total, Bonus);
}

void Chests::showGift(engine::AssetPath ThisButton) {
    ShowChest* screen = showchest.get();
    if (RunScreens* ui = screen ? screen->uimanage.get() : nullptr) --ui->heldKeys();
    if (engine::Image* i = image.get()) i->sprite = std::move(ThisButton);
    Opened = true;
}
