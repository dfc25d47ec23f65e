// The shipped game scene's shop and chest screens: every kind has its items with distinct store items, a
// hat's number is its place in the list (the chest's gift keys rely on it), and the menu's shop control, a
// purchase and the back control dress the running character; three saved keys open the chest screen.
#include <gtest/gtest.h>

#include <set>

#include "economy/SaveKeys.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerCustomization.h"
#include "shop/Chests.h"
#include "shop/EnterShop.h"
#include "shop/HatButton.h"
#include "shop/ShopItem.h"
#include "shop/ShowChest.h"

namespace {

engine::Button* ButtonAt(engine::World& world, const std::string& path) {
    engine::GameObject* o = world.FindByPath(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

TEST(GameSceneShopTest, EveryKindHasItsItemsAndEveryItemItsOwnStoreItem) {
    engine::World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    engine::GameObject* canvas = world.FindByPath("ShopCanvas");
    ASSERT_NE(canvas, nullptr);
    EnterShop* shop = canvas->GetComponent<EnterShop>();
    ASSERT_NE(shop, nullptr);
    const std::vector<std::pair<const std::vector<engine::Ref<engine::Button>>*, size_t>> lists = {
        {&shop->Hat_buttons, 4},
        {&shop->kick_buttons, 5},
        {&shop->victory_buttons, 6},
        {&shop->Dress_buttons, 3},
        {&shop->Short_buttons, 3}};
    std::set<int32_t> ids;
    std::set<std::string> keys;
    for (const auto& [list, least] : lists) {
        EXPECT_GE(list->size(), least);
        for (const auto& b : *list) {
            ASSERT_NE(b.get(), nullptr);
            const ShopItem* item = b->gameObject().GetComponent<ShopItem>();
            ASSERT_NE(item, nullptr) << b->gameObject().name;
            EXPECT_NE(item->id, 0) << "0 is the store's in-use item on a fresh install";
            EXPECT_TRUE(ids.insert(item->id).second) << item->id;
            EXPECT_TRUE(keys.insert(item->itemName).second) << item->itemName;
            EXPECT_NE(item->manager.get(), nullptr);
        }
    }
    for (size_t i = 0; i < shop->Hat_buttons.size(); ++i) {
        const engine::GameObject& hat = shop->Hat_buttons[i]->gameObject();
        EXPECT_EQ(hat.GetComponent<HatButton>()->Hatnumber, static_cast<int32_t>(i));
        EXPECT_EQ(hat.GetComponent<ShopItem>()->itemName,
                  SaveKeys::Indexed(SaveKeys::kHatPrefix, int32_t(i)));
        EXPECT_NE(hat.transform().Find("Cap"), nullptr);
    }
}

TEST(GameSceneShopTest, AHatBoughtInTheShopIsWornByTheRunningCharacter) {
    engine::World world;
    world.prefs().SetInt(SaveKeys::kCoins, 10000);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    ASSERT_TRUE(ButtonAt(world, "Canvas/Menu/ShopButton")->Click());
    world.Frame();
    EXPECT_TRUE(world.FindByPath("ShopCanvas")->activeSelf());
    EXPECT_TRUE(world.FindByPath("CustomPlayer")->activeSelf());
    ASSERT_TRUE(ButtonAt(world, "ShopCanvas/Contents/Content1/Hat2/Buy")->Click());
    world.Frame();
    engine::GameObject* shown = world.FindByPath("CustomPlayer/Model/Body/Chest/Head/HatSlot/Hat2");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(
        world.prefs().GetInt(SaveKeys::kCoins),
        10000 - world.FindByPath("ShopCanvas/Contents/Content1/Hat2")->GetComponent<HatButton>()->BuyAmount);
    engine::GameObject* worn = world.FindByPath("PlayerPath/Player/Body/Chest/Head/HatSlot/Hat2");
    ASSERT_NE(worn, nullptr);
    EXPECT_FALSE(worn->activeSelf());
    ASSERT_TRUE(ButtonAt(world, "ShopCanvas/TopBar/Back")->Click());
    EXPECT_TRUE(worn->activeSelf());
    EXPECT_FALSE(world.FindByPath("ShopCanvas")->activeSelf());
}

TEST(GameSceneShopTest, ThreeSavedKeysOpenTheChestScreenAndTheClaimClosesIt) {
    engine::World world;
    world.prefs().SetInt(SaveKeys::kKeys, 3);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    engine::GameObject* panel = world.FindByPath("Canvas/chestpanel");
    ASSERT_TRUE(panel->activeSelf());
    ShowChest* screen = panel->GetComponent<ShowChest>();
    ASSERT_GE(screen->ChestButtons.size(), 3u);
    int gifts = 0;
    for (const auto& c : screen->ChestButtons) gifts += c->GetComponent<Chests>()->GiftBox ? 1 : 0;
    EXPECT_EQ(gifts, 1);
    // The keys left count down on the screen as the chests open.
    engine::GameObject* left = world.FindByPath("Canvas/chestpanel/KeysLeft/Count");
    ASSERT_NE(left, nullptr);
    const engine::Text* keys = left->GetComponent<engine::Text>();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->text, "3");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ButtonAt(world, "Canvas/chestpanel/ChestButton" + std::to_string(i))->Click());
        world.Frame();
        EXPECT_EQ(keys->text, std::to_string(2 - i));
    }
    ASSERT_TRUE(ButtonAt(world, "Canvas/chestpanel/claim/Claim")->Click());
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kKeys), 0);
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kCoins), screen->Total);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
