// The chest screen: one chest per key, coin chests of 100 to 199, one gift hat per visit among the hats
// not yet won, the claim of the collected total, and the advert refill to three keys at most twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "flow/ScoreUI.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "shop/Chests.h"
#include "shop/EnterShop.h"
#include "shop/ShopScene.h"
#include "shop/ShowChest.h"

namespace {

using namespace shoptest;

// Builds the screen by hand, without a scene file. The fixture inherits it for tests that need one
// screen, and tests that loop over cases make a local one per round, so each round starts with a
// fresh world and empty preferences.
struct ChestScreen {
    // Nine is three starting keys plus two refills of three, so a test can use every key and open
    // every chest.
    static constexpr int kChests = 9;

    // The shop with `hats` hat buttons (each with its "Cap" picture) and the chest screen with nine
    // chests, the screen manager holding `keys`.
    void Build(int hats, int keys, int chestCount = kChests) {
        // The saved keys must be in place before the canvas is activated at the end, because the
        // screen manager reads them as it starts.
        world.prefs().SetInt(SaveKeys::kKeys, keys);
        GameObject& canvas = world.CreateObject("MainCanvas");
        // Kept inactive while objects are added and linked. Components on an active canvas could
        // start with half of their references still empty.
        canvas.SetActive(false);
        ui = canvas.AddComponent<ScoreUI>();
        ui->MCount =
            engine::Ref(world.CreateObject("MCount", &canvas.transform()).AddComponent<engine::Text>());
        GameObject& shopObject = world.CreateObject("ShopCanvas");
        // Build never activates the shop. The chest screen still has to find the hats and their
        // pictures through its Shop reference.
        shopObject.SetActive(false);
        shop = shopObject.AddComponent<EnterShop>();
        for (int i = 0; i < hats; ++i) {
            GameObject& item = world.CreateObject("Hat" + std::to_string(i), &shopObject.transform());
            shop->Hat_buttons.emplace_back(item.AddComponent<engine::Button>());
            item.AddComponent<HatButton>()->Hatnumber = i;
            // Each hat gets a picture path with its own number, so tests can tell from a sprite
            // path which hat is being shown.
            GameObject& cap = world.CreateObject("Cap", &item.transform());
            cap.AddComponent<engine::Image>()->sprite = {"Shop/Cap" + std::to_string(i)};
        }
        panel = &world.CreateObject("chestpanel", &canvas.transform());
        panel->SetActive(false);
        ui->chestpanel = engine::Ref(panel);
        screen = panel->AddComponent<ShowChest>();
        screen->Shop = engine::Ref(shop);
        screen->uimanage = engine::Ref(ui);
        screen->ShowHat =
            engine::Ref(world.CreateObject("ShowHat", &panel->transform()).AddComponent<engine::Image>());
        claim = &world.CreateObject("claim", &panel->transform());
        claim->SetActive(false);
        screen->claim = engine::Ref(claim);
        screen->WatchAdkey =
            engine::Ref(world.CreateObject("WatchAdkey", &panel->transform()).AddComponent<engine::Button>());
        screen->Total_collect =
            engine::Ref(world.CreateObject("Total", &panel->transform()).AddComponent<engine::Text>());
        for (int i = 0; i < chestCount; ++i) {
            GameObject& c = world.CreateObject("Chest" + std::to_string(i), &panel->transform());
            chests.push_back(c.AddComponent<Chests>());
            // The child names "Chest" and "Label" matter: the helpers below look them up by name
            // and use the result without a null check, so a renamed child would break them.
            world.CreateObject("Chest", &c.transform()).AddComponent<engine::Image>()->sprite = {
                "Shop/Closed"};
            world.CreateObject("Label", &c.transform()).AddComponent<engine::Text>();
            screen->ChestButtons.emplace_back(&c);
        }
        // The level starts: the screen manager shows the chest screen for exactly three keys.
        canvas.SetActive(true);
        world.Frame();
    }

    // Returns the first chest marked as the gift, or null when no hat was left to give away.
    // Callers that expect a gift check the number of gift chests first.
    Chests* Gift() const {
        for (Chests* c : chests)
            if (c->GiftBox) return c;
        return nullptr;
    }
    int32_t Key(std::string_view key) const { return world.prefs().GetInt(key); }
    engine::Text* Label(Chests* c) const {
        return c->gameObject().transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    }
    GameObject& ClosedImage(Chests* c) const {
        return c->gameObject().transform().Find("Chest")->gameObject();
    }

    // Mutable so that the const helper Key can read the preferences, which it reaches through the
    // world.
    mutable engine::World world;
    ScoreUI* ui = nullptr;
    EnterShop* shop = nullptr;
    GameObject* panel = nullptr;
    ShowChest* screen = nullptr;
    GameObject* claim = nullptr;
    std::vector<Chests*> chests;
};

class ChestTest : public ::testing::Test, protected ChestScreen {};

// A save holding more than three keys (from before keys stopped at three) reads as three.
TEST_F(ChestTest, TheScreenOpensForThreeSavedKeysOrMore) {
    for (int keys : {2, 3, 4, 9}) {
        SCOPED_TRACE(keys);
        ChestScreen t;
        t.Build(1, keys);
        EXPECT_EQ(t.panel->activeSelf(), keys >= 3);
        // Two keys stay 2 and the screen remains closed. Four or nine are cut to 3, and the cut
        // value is what opens the screen.
        EXPECT_EQ(t.ui->Keys, std::min(keys, 3));
    }
}

TEST_F(ChestTest, WithNoHatLeftToWinEveryKeyOpensACoinChestAndTheClaimPaysTheTotal) {
    world.prefs().SetInt(SaveKeys::kCoins, 40);
    // Marks all four hats as won, which leaves no candidate: no chest is the gift, and SendNumber
    // holds -1 in place of a hat number.
    for (int i = 0; i < 4; ++i) world.prefs().SetInt(SaveKeys::Indexed("HatUnlocked", i), 1);
    Build(4, 3);
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(Gift(), nullptr);
    EXPECT_EQ(screen->SendNumber, -1);
    int32_t sum = 0;
    for (int i = 0; i < 3; ++i) {
        chests[i]->Down();
        EXPECT_GE(chests[i]->Bonus, 100);
        EXPECT_LE(chests[i]->Bonus, 199);
        EXPECT_EQ(Label(chests[i])->text, std::to_string(chests[i]->Bonus));
        EXPECT_TRUE(Label(chests[i])->gameObject().activeSelf());
        EXPECT_FALSE(ClosedImage(chests[i]).activeSelf());
        sum += chests[i]->Bonus;
        world.Frame();
        // The claim control is checked after a frame for each chest: hidden with two keys and with
        // one key left, shown once the third chest has taken the last key.
        EXPECT_EQ(claim->activeSelf(), i == 2) << "the claim shows once the keys run out";
    }
    EXPECT_EQ(screen->Total, sum);
    EXPECT_EQ(screen->Total_collect->text, std::to_string(sum));
    // No key left: a closed chest stays shut, an open one is not paid twice.
    chests[3]->Down();
    chests[0]->Down();
    EXPECT_FALSE(chests[3]->opened());
    EXPECT_EQ(screen->Total, sum);

    screen->ClaimChestBonus();
    // The claim adds the total to the 40 coins saved before the visit, writes the new sum to the
    // counter label, sets the saved keys to 0 and closes the screen.
    EXPECT_EQ(Key(SaveKeys::kCoins), 40 + sum);
    EXPECT_EQ(ui->MCount->text, std::to_string(40 + sum));
    EXPECT_EQ(Key(SaveKeys::kKeys), 0);
    EXPECT_FALSE(panel->activeSelf());
    // A second claim of the visit (another finger on the claim control) pays nothing more.
    screen->ClaimChestBonus();
    EXPECT_EQ(Key(SaveKeys::kCoins), 40 + sum);
}

TEST_F(ChestTest, OneChestPerVisitHoldsAHatNotYetWonAndOpeningItTakesAKeyForNoCoins) {
    world.prefs().SetInt("HatUnlocked0", 1);
    world.prefs().SetInt("HatUnlocked2", 1);
    std::set<int32_t> gifts;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        ChestScreen t;
        // Seeded before Build, because the gift is drawn while the screen starts. Seeding
        // afterwards would no longer influence the choice.
        t.world.random().Seed(seed);
        t.world.prefs().SetInt("HatUnlocked0", 1);
        t.world.prefs().SetInt("HatUnlocked2", 1);
        t.Build(4, 3);
        int giftChests = 0;
        for (Chests* c : t.chests) giftChests += c->GiftBox ? 1 : 0;
        ASSERT_EQ(giftChests, 1);
        const int32_t hat = t.screen->SendNumber;
        gifts.insert(hat);
        // Of hats 0 to 3, numbers 0 and 2 are already won, so the draw can give only 1 or 3.
        EXPECT_TRUE(hat == 1 || hat == 3) << hat;
        EXPECT_EQ(t.screen->ShowHat->sprite.path, "Shop/Cap" + std::to_string(hat));
        Chests* gift = t.Gift();
        gift->Down();
        EXPECT_EQ(t.ui->Keys, 2);
        EXPECT_EQ(t.screen->Total, 0);
        // The opened gift chest swaps its closed picture for the hat's own, so the image that
        // showed "Shop/Closed" now carries the cap's path.
        EXPECT_EQ(t.ClosedImage(gift).GetComponent<engine::Image>()->sprite.path,
                  "Shop/Cap" + std::to_string(hat));
        // Opening the gift writes two saved entries for the hat, for example "Hat3" and
        // "HatUnlocked3". The second is the one that keeps this hat out of later draws.
        EXPECT_EQ(t.Key(SaveKeys::Indexed("Hat", hat)), 1);
        EXPECT_EQ(t.Key(SaveKeys::Indexed("HatUnlocked", hat)), 1);
        gift->Down();
        EXPECT_EQ(t.ui->Keys, 2) << "an open gift chest takes no second key";
    }
    // Twelve seeds must bring up both candidates. A draw that always took the first free hat would
    // collect 1 alone and fail here.
    EXPECT_EQ(gifts, (std::set<int32_t>{1, 3})) << "the gift is drawn among every candidate";
}

TEST_F(ChestTest, TheAdvertRefillsThreeKeysTwiceThenTheControlIsRefused) {
    Build(1, 3);
    auto usedUp = [&] {
        // Starts again from chest 0 each time, which works because pressing an open chest costs no
        // key. The three rounds thus open chests 0 to 2, then 3 to 5, then 6 to 8.
        for (int i = 0; ui->Keys > 0 && i < kChests; ++i) chests[i]->Down();
    };
    usedUp();
    world.Frame();
    ASSERT_EQ(ui->Keys, 0);
    EXPECT_TRUE(claim->activeSelf());
    for (int refill = 1; refill <= 2; ++refill) {
        SCOPED_TRACE(refill);
        EXPECT_TRUE(screen->WatchAdkey->interactable);
        // KeyReward returns the action that an advert would run, and the test calls it directly.
        // It puts the keys back to three and hides the claim control again until they are spent.
        screen->KeyReward()();
        EXPECT_EQ(ui->Keys, 3);
        EXPECT_FALSE(claim->activeSelf());
        EXPECT_EQ(screen->refills(), refill);
        usedUp();
        world.Frame();
        EXPECT_EQ(ui->Keys, 0);
        EXPECT_TRUE(claim->activeSelf());
    }
    EXPECT_FALSE(screen->WatchAdkey->interactable);
    EXPECT_FALSE(screen->WatchAdkey->Click());
    // Nine keys opened all nine chests; the total is what they paid.
    int32_t paid = 0;
    for (Chests* c : chests) {
        EXPECT_TRUE(c->opened());
        // The gift chest used up a key like the others but paid no coins, so it is left out of the
        // sum.
        if (!c->GiftBox) paid += c->Bonus;
    }
    EXPECT_EQ(screen->Total, paid);
}

// The claim waits for the keys to reach zero, not for the last chest. With two chests and three
// keys, one key remains after both are open.
TEST_F(ChestTest, WithFewerChestsThanKeysTheClaimStaysHidden) {
    Build(1, 3, 2);
    for (Chests* c : chests) c->Down();
    world.RunFrames(2);
    EXPECT_EQ(ui->Keys, 1);
    EXPECT_FALSE(claim->activeSelf());
}

}  // namespace
