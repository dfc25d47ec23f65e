/*
 * Runs the chest screen for one visit. On its first enable it picks a hat not yet unlocked, shows
 * its picture and marks one random chest as the gift box. Update then waits for the held keys to
 * reach zero before it offers the claim and the total. From there the visit ends with
 * ClaimChestBonus, or goes on when a granted advert puts keys back through KeyReward.
 */
#include "shop/ShowChest.h"

#include <string>

#include "economy/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/RunScreens.h"
#include "sdk/MineSDKManager.h"
#include "shop/Chests.h"
#include "shop/CoinPurchase.h"
#include "shop/EnterShop.h"
#include "shop/HatButton.h"

GOBBLE_REGISTER(ShowChest) {
    GOBBLE_FIELD(ShowHat);
    GOBBLE_FIELD(claim);
    GOBBLE_FIELD(WatchAdkey);
    GOBBLE_FIELD(Total_collect);
    GOBBLE_FIELD(HatContent);
    GOBBLE_FIELD(Shop);
    GOBBLE_FIELD(ChestButtons);
    GOBBLE_FIELD(uimanage);
    GOBBLE_FIELD(Total);
    GOBBLE_FIELD(SendNumber);
    GOBBLE_FIELD(tipsText);
    GOBBLE_OP(chooseButton);
    GOBBLE_OP(ClaimChestBonus);
    GOBBLE_OP(KeyAd);
}

// The first screen to wake keeps the shared slot; a later one leaves it alone while that reference
// is still live.
void ShowChest::Awake() {
    if (!instance(world())) instance(world()) = engine::Ref(this);
}

void ShowChest::OnEnable() {
    if (started_) return;
    started_ = true;
    NUmberKeys = 0;
    chooseButton();
}

// Leaving early, as when no hat is left to win, keeps SendNumber at its earlier value, -1 by
// default, and marks no chest.
void ShowChest::chooseButton() {
    const EnterShop* shop = Shop.get();
    if (!shop) return;
    const engine::Prefs& prefs = world().prefs();
    std::vector<size_t> candidates;
    for (size_t i = 0; i < shop->Hat_buttons.size(); ++i) {
        // The unlocked flag is looked up by the button's position in Hat_buttons, while the gift
        // sent on is the Hatnumber of that button.
        if (prefs.GetInt(SaveKeys::Indexed(SaveKeys::kHatUnlockedPrefix, static_cast<int32_t>(i))) == 0)
            candidates.push_back(i);
    }
    if (candidates.empty() || ChestButtons.empty()) return;
    engine::Random& random = world().random();
    // The roll picks a place in the candidate list, not a hat directly. With four hats of which 0
    // and 2 are unlocked, the candidates are 1 and 3, and a roll of 1 picks hat button 3.
    const size_t pick =
        candidates[static_cast<size_t>(random.Range(0, static_cast<int32_t>(candidates.size())))];
    const engine::Button* button = shop->Hat_buttons[pick].get();
    const HatButton* hat = button ? button->gameObject().GetComponent<HatButton>() : nullptr;
    if (!hat) {
        engine::Log::Error("chest screen: hat button " + std::to_string(pick) + " has no HatButton");
        return;
    }
    engine::Transform* cap = button->gameObject().transform().Find(kCapChild);
    const engine::Image* capImage = cap ? cap->gameObject().GetComponent<engine::Image>() : nullptr;
    // A missing Cap child or image just leaves the picture as it was; the gift is still placed.
    if (engine::Image* picture = ShowHat.get(); picture && capImage) picture->sprite = capImage->sprite;
    engine::GameObject* chest =
        ChestButtons[static_cast<size_t>(random.Range(0, static_cast<int32_t>(ChestButtons.size())))].get();
    if (Chests* c = chest ? chest->GetComponent<Chests>() : nullptr) c->GiftBox = true;
    SendNumber = hat->Hatnumber;
}

void ShowChest::Update() {
    RunScreens* ui = uimanage.get();
    // heldKeys is live state of the run screens, so a refill makes this return early again and the
    // claim stays hidden until the new keys are spent.
    if (!ui || ui->heldKeys() > 0) return;
    if (engine::GameObject* c = claim.get()) c->SetActive(true);
    if (engine::Text* t = Total_collect.get()) t->text = std::to_string(Total);
    // NUmberKeys counts granted refills, not keys: after the second one the refill control goes
    // dead the next time the keys run out.
    if (engine::Button* refill = WatchAdkey.get(); refill && NUmberKeys == kMaxRefills)
        refill->interactable = false;
}

void ShowChest::ClaimChestBonus() {
    if (claimed_) return;
    // Set before anything is paid, so a second press cannot add the total again.
    claimed_ = true;
    engine::Prefs& prefs = world().prefs();
    {
        engine::PrefsBatch batch(prefs);
        // Saturating, so a huge balance stops at the limit instead of wrapping to a negative one.
        // The leftover keys are cleared in the same batch as the payout.
        prefs.SetInt(SaveKeys::kCoins, shop::SaturatingAdd(prefs.GetInt(SaveKeys::kCoins), Total));
        prefs.SetInt(SaveKeys::kKeys, 0);
    }
    RunScreens* ui = uimanage.get();
    // The coins are already saved by now; without the screen manager just the label and the move
    // onward are skipped.
    if (!ui) return;
    if (engine::Text* t = ui->balanceLabel()) t->text = std::to_string(prefs.GetInt(SaveKeys::kCoins));
    ui->CheckLoad();
}

void ShowChest::KeyAd() {
    MineSDKManager::Instance(world()).ShowReward(gameObject(), KeyReward());
}

std::function<void()> ShowChest::KeyReward() {
    // Holds a reference, not a bare pointer, because the advert may finish after the screen is
    // gone; the callback then does nothing.
    return [self = engine::Ref<ShowChest>(this)] {
        ShowChest* screen = self.get();
        if (!screen) return;
        if (RunScreens* ui = screen->uimanage.get()) ui->heldKeys() = kRefillKeys;
        if (engine::GameObject* c = screen->claim.get()) c->SetActive(false);
        ++screen->NUmberKeys;
    };
}
