// The sample store: its money label against the store balance keeper, the keeper's wipe switch, the
// item-in-use panel, the "Bought" marks by object name and the panel's adverts.
#include <gtest/gtest.h>

#include "economy/SaveKeys.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"
#include "shop/ExampleMoney.h"
#include "shop/GameManagerExample.h"
#include "shop/Shop.h"
#include "shop/Shop1.h"
#include "shop/StoreManager.h"

namespace {

using engine::GameObject;

// Runs the same saved state through the keeper with the switch off and on, in a fresh world for
// both passes, so the expected values differ by the switch alone.
TEST(StoreManagerTest, TheWipeSwitchForgetsTheStoreKeysExceptItemsOwnedFromTheStart) {
    for (bool wipe : {false, true}) {
        SCOPED_TRACE(wipe);
        engine::World world;
        engine::Prefs& prefs = world.prefs();
        prefs.SetInt(SaveKeys::kMoney, 120);
        prefs.SetInt(SaveKeys::kActiveItem, 3);
        prefs.SetInt("HatA", 1);
        prefs.SetInt("HatB", 1);
        prefs.SetInt("Unlisted", 1);
        GameObject& o = world.CreateObject("StoreManager");
        // The object stays inactive while the fields are filled in, so the keeper does not start
        // on an empty item list or without its label. Activating it afterwards starts it fully
        // wired.
        o.SetActive(false);
        StoreManager* store = o.AddComponent<StoreManager>();
        store->deleteKeystash = wipe;
        // The last field marks an item as owned from the start. HatA is not, so the wipe takes its
        // 1 back to 0; HatB is, so it still reads 1 after the wipe; HatC has no saved key yet and
        // gets its 1 in both passes.
        store->items = {{"HatA", {}, 10, false}, {"HatB", {}, 10, true}, {"HatC", {}, 10, true}};
        store->money_text = engine::Ref(world.CreateObject("Money").AddComponent<engine::Text>());
        o.SetActive(true);
        world.Frame();
        // With the wipe the saved 120 is forgotten and the balance begins again at 500; without it
        // the 120 is kept. The saved value and the label must agree with the field either way.
        EXPECT_EQ(store->money, wipe ? 500 : 120);
        EXPECT_EQ(prefs.GetInt(SaveKeys::kMoney), store->money);
        EXPECT_EQ(store->money_text->text, std::to_string(store->money));
        EXPECT_EQ(prefs.HasKey(SaveKeys::kActiveItem), !wipe);
        EXPECT_EQ(prefs.GetInt("HatA"), wipe ? 0 : 1);
        EXPECT_EQ(prefs.GetInt("HatB"), 1);
        EXPECT_EQ(prefs.GetInt("HatC"), 1);
        // A key that is not in the item list survives the wipe, so the switch does not clear the
        // whole store.
        EXPECT_EQ(prefs.GetInt("Unlisted"), 1);
    }
}

TEST(ExampleMoneyTest, BothBalanceKeepersWriteMoneyEveryFrameAndTheLaterOneWins) {
    engine::World world;
    // The order of creation matters: the store's keeper comes before the sample counter, which
    // therefore updates after it in the same frame.
    StoreManager* store = world.CreateObject("Store").AddComponent<StoreManager>();
    ExampleMoney* sample = world.CreateObject("Sample").AddComponent<ExampleMoney>();
    sample->money_text = engine::Ref(world.CreateObject("Label").AddComponent<engine::Text>());
    world.RunFrames(3);
    // The keeper read a fresh store as 500, the sample counter as 0; the counter updates last.
    EXPECT_EQ(store->money, 500);
    EXPECT_EQ(sample->money, 0);
    // The field of the store still holds 500 while the saved value is 0, so the two keepers do not
    // read each other's balance back during these frames.
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kMoney), 0);
    EXPECT_EQ(sample->money_text->text, "0");
}

TEST(GameManagerExampleTest, ThePanelShowsTheItemInUseAndNoneForAStaleNumber) {
    // With three children, 0 and 2 are valid places, 3 is one past the end and -1 lies below the
    // start.
    for (int32_t active : {0, 2, 3, -1}) {
        SCOPED_TRACE(active);
        engine::World world;
        world.prefs().SetInt(SaveKeys::kActiveItem, active);
        GameObject& o = world.CreateObject("GameManager");
        o.SetActive(false);
        GameManagerExample* panel = o.AddComponent<GameManagerExample>();
        std::vector<GameObject*> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(&world.CreateObject("Item" + std::to_string(i)));
            panel->myChildren.emplace_back(children.back());
        }
        panel->storePanel = engine::Ref(&world.CreateObject("Store"));
        panel->storePanel->SetActive(false);
        panel->showPanelBtn = engine::Ref(world.CreateObject("Open").AddComponent<engine::Button>());
        o.SetActive(true);
        // For 3 and -1 no index equals the number, so all three children must be hidden.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(children[i]->activeSelf(), i == active) << i;

        panel->ShowButton();
        EXPECT_TRUE(panel->storePanel->activeSelf());
        EXPECT_FALSE(panel->showPanelBtn->gameObject().activeSelf());
        // The number changes while the panel is open, so the back control must read it again:
        // child 1 is shown even in the passes that began with a stale number.
        world.prefs().SetInt(SaveKeys::kActiveItem, 1);
        panel->BackButton();
        EXPECT_FALSE(panel->storePanel->activeSelf());
        EXPECT_TRUE(panel->showPanelBtn->gameObject().activeSelf());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(children[i]->activeSelf(), i == 1) << i;
    }
}

TEST(ShopTest, BoughtMarksOnlyTheButtonsNamedByTheNumber) {
    engine::World world;
    Shop* shop = world.CreateObject("Row").AddComponent<Shop>();
    std::vector<engine::Text*> labels;
    // The names show that the match is on the whole text: "03" has the same numeric value and "13"
    // the same last digit, yet neither is marked, while both objects named "3" are.
    for (const char* name : {"3", "03", "13", "3"}) {
        GameObject& b = world.CreateObject(name);
        shop->buttons.emplace_back(b.AddComponent<engine::Button>());
        labels.push_back(world.CreateObject("Label", &b.transform()).AddComponent<engine::Text>());
        labels.back()->text = "Buy";
    }
    shop->ChageTxt(3);
    std::vector<std::string> texts;
    for (engine::Text* t : labels) texts.push_back(t->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Bought", "Buy", "Buy", "Bought"}));
}

TEST(Shop1Test, EachShowingOfThePanelAsksForAnInterstitialThenTheBanner) {
    engine::World world;
    GameObject& panel = world.CreateObject("Store");
    // Adding the component to an inactive object makes no request. The two activations below give
    // one pair of requests apiece, the interstitial first, and the deactivation between them adds
    // nothing.
    panel.SetActive(false);
    panel.AddComponent<Shop1>();
    panel.SetActive(true);
    panel.SetActive(false);
    panel.SetActive(true);
    const auto& r = MineSDKManager::Instance(world).requests();
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.end()),
              (std::vector<std::string>{"ShowInters()", "ShowBanner(0)", "ShowInters()", "ShowBanner(0)"}));
}

}  // namespace
