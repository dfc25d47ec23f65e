// The shipped game scene's shop and chest screens: every kind has its items with distinct store items, a
// hat's number is its place in the list (the chest's gift keys rely on it), and the menu's shop control, a
// purchase and the back control dress the running character; three saved keys open the chest screen.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "economy/SaveKeys.h"
#include "economy/ShowTipsText.h"
#include "flow/GameAtLevel.h"
#include "flow/ScoreUI.h"
#include "platform/core/World.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerCustomization.h"
#include "shop/Chests.h"
#include "shop/DressButton.h"
#include "shop/EnterShop.h"
#include "shop/HatButton.h"
#include "shop/ShopItem.h"
#include "shop/ShortButton.h"
#include "shop/ShowChest.h"
#include "shop/WearableButton.h"

namespace {

// Null is returned both when the path names nothing and when the object found there carries no
// Button.
engine::Button* ButtonAt(engine::World& world, const std::string& path) {
    engine::GameObject* o = world.FindByPath(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

// No frame is run here: the checks read the scene as it was loaded, going from the EnterShop
// component on the canvas to its button lists and from a button to the ShopItem on the same
// object.
TEST(GameSceneShopTest, EveryKindHasItsItemsAndEveryItemItsOwnStoreItem) {
    engine::World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    engine::GameObject* canvas = world.FindByPath("ShopCanvas");
    ASSERT_NE(canvas, nullptr);
    EnterShop* shop = canvas->GetComponent<EnterShop>();
    ASSERT_NE(shop, nullptr);
    // A pair holds a list and the fewest items it may have. The sizes are lower bounds, so the
    // scene can gain items without a change here, but a list that loses entries below its bound
    // fails.
    const std::vector<std::pair<const std::vector<engine::Ref<engine::Button>>*, size_t>> lists = {
        {&shop->Hat_buttons, 4},
        {&shop->kick_buttons, 5},
        {&shop->victory_buttons, 6},
        {&shop->Dress_buttons, 3},
        {&shop->Short_buttons, 3}};
    // The two sets live outside the loop, so an id or saved key must be unique across the five
    // kinds and not just within its own list: a hat and a kick sharing an id would be caught when
    // the second insert reports no new element.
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
    // The position in the list is the reference for both the number and the saved key. At i = 2
    // the button must carry Hatnumber 2 and an itemName equal to the hat prefix indexed with 2, so
    // reordering the list without renumbering the hats fails here.
    for (size_t i = 0; i < shop->Hat_buttons.size(); ++i) {
        const engine::GameObject& hat = shop->Hat_buttons[i]->gameObject();
        EXPECT_EQ(hat.GetComponent<HatButton>()->Hatnumber, static_cast<int32_t>(i));
        EXPECT_EQ(hat.GetComponent<ShopItem>()->itemName,
                  SaveKeys::Indexed(SaveKeys::kHatPrefix, int32_t(i)));
        EXPECT_NE(hat.transform().Find("Cap"), nullptr);
    }
}

// Whichever dress or shorts the player buys or is given, the character looks different in it, and no
// two items look alike.
TEST(GameSceneShopTest, EveryDressAndShortsChangesTheCharactersLook) {
    engine::World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    const EnterShop* shop = world.FindByPath("ShopCanvas")->GetComponent<EnterShop>();
    auto* dressed = world.FindByPath("PlayerPath/Player")->GetComponent<PlayerCustomization>();
    ASSERT_TRUE(shop && dressed && dressed->DressRenderer && dressed->ShortRenderer);
    // A colour is kept as four floats because a std::set needs an ordering, which arrays have. The
    // set is shared by both kinds, so a dress and a pair of shorts may not have the same colour
    // either.
    std::set<std::array<float, 4>> looks;
    // Pairs a button list with the renderer its items recolour, so that one loop body serves
    // dresses and shorts.
    struct Kind {
        const std::vector<engine::Ref<engine::Button>>* items;
        engine::MeshRenderer* part;
    };
    for (Kind k : {Kind{&shop->Dress_buttons, dressed->DressRenderer.get()},
                   Kind{&shop->Short_buttons, dressed->ShortRenderer.get()}}) {
        ASSERT_TRUE(k.part->sharedMaterial);
        // The colour the part has in the loaded scene, before an item is put on. An item with this
        // same colour would be bought without a visible change.
        const engine::Color own = k.part->sharedMaterial->color;
        for (const auto& b : *k.items) {
            const auto* item = b->gameObject().GetComponent<WearableButton>();
            ASSERT_NE(item, nullptr);
            // The item is told apart by its component: a DressButton gives the number if there is
            // one, otherwise the ShortButton does. Both numbers index the same Dresses table, so
            // shorts need a valid entry there too.
            const int32_t number = b->gameObject().GetComponent<DressButton>()
                                       ? b->gameObject().GetComponent<DressButton>()->number
                                       : b->gameObject().GetComponent<ShortButton>()->number;
            // Both bounds are asserted before the number is used, since operator[] on a vector
            // does no range check and a negative number would turn into a huge index in the cast.
            ASSERT_GE(number, 0);
            ASSERT_LT(static_cast<size_t>(number), dressed->Dresses.size());
            // Looks are compared by material colour alone, so two materials that differ in
            // something else but share a colour count as alike.
            const engine::Color c = dressed->Dresses[static_cast<size_t>(number)]->color;
            SCOPED_TRACE(b->gameObject().name);
            EXPECT_FALSE(c == own) << "the character looks the same in it";
            EXPECT_TRUE(looks.insert({c.r, c.g, c.b, c.a}).second) << "another item looks the same";
        }
    }
}

// The level-end unlock of a won level: the dress it picks is the player's in the shop (bought, in use, no
// coins taken), the character wears it from the next level, whose menu says what came, once.
TEST(GameSceneShopTest, TheLevelEndUnlockGivesADressTheShopShowsAsOwnedAndTheNextMenuNames) {
    engine::World world;
    engine::Prefs& prefs = world.prefs();
    // Starting from zero makes the later check on the balance show that the grant neither takes
    // coins nor hands some out.
    prefs.SetInt(SaveKeys::kCoins, 0);
    // The second level: a grant is due when it is won.
    ASSERT_EQ(game_test::LoadGameAtLevel(world, 2, 3), std::nullopt);
    world.Frame();
    ScoreUI* ui = ScoreUI::instance(world).get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->GiveDress);
    // The fight may ask more than once for one win.
    ui->Unlock();
    ui->Unlock();
    const EnterShop* shop = world.FindByPath("ShopCanvas")->GetComponent<EnterShop>();
    const DressButton* given = nullptr;
    int owned = 0;
    // Ownership is read from the item's saved key, where 1 means owned. If a pair of shorts were
    // granted, its object would have no DressButton, so `given` would be null and the assertion
    // after the loop would stop the test.
    for (const auto* list : {&shop->Dress_buttons, &shop->Short_buttons}) {
        for (const auto& b : *list) {
            if (prefs.GetInt(b->gameObject().GetComponent<ShopItem>()->itemName) != 1) continue;
            ++owned;
            given = b->gameObject().GetComponent<DressButton>();
        }
    }
    EXPECT_EQ(owned, 1) << "one grant per win";
    // The shorts also have unlock flags stored by index, apart from their item keys, so a second
    // grant is looked for there as well.
    for (int32_t k = 0; k < static_cast<int32_t>(shop->Short_buttons.size()); ++k)
        EXPECT_EQ(prefs.GetInt(SaveKeys::Indexed(SaveKeys::kShortUnlockedPrefix, k)), 0) << "a second grant";
    ASSERT_NE(given, nullptr) << "no dress is owned";
    // The grant has to leave the same saved state as a bought dress: the store item in use, the
    // dress number and the gate at 1.
    EXPECT_EQ(prefs.GetInt(SaveKeys::kActiveItem), given->gameObject().GetComponent<ShopItem>()->id);
    EXPECT_EQ(prefs.GetInt(SaveKeys::kDressMat), given->number);
    EXPECT_EQ(prefs.GetInt(SaveKeys::kActivatedGame3), 1);
    EXPECT_EQ(prefs.GetInt(SaveKeys::kCoins), 0);
    // Title, card name and number are copied out by value, because the objects they come from do
    // not outlive the next scene load.
    const std::string title = given->transform().Find("Name")->gameObject().GetComponent<engine::Text>()->text;
    const std::string card = given->gameObject().name;
    const auto number = static_cast<size_t>(given->number);

    // The next level (the scene's objects above are gone with it).
    given = nullptr;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    world.Frame();
    ShowTipsText* tips = ShowTipsText::instance(world).get();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->TipsText->activeSelf());
    // The tip only has to contain the dress's title, so the wording around it is free to change.
    EXPECT_NE(tips->text->text.find(title), std::string::npos) << tips->text->text;
    auto* dressed = world.FindByPath("PlayerPath/Player")->GetComponent<PlayerCustomization>();
    // This compares the material itself and not its colour, so the renderer must hold the very
    // entry of the table that the grant stored.
    EXPECT_TRUE(dressed->DressRenderer->sharedMaterial == dressed->Dresses[number])
        << "the character does not wear dress " << number;
    // The in-use mark is judged by activeInHierarchy, which also needs its parents to be active.
    // The shop must therefore be opened and the dress tab chosen before the check below can hold.
    ASSERT_TRUE(ButtonAt(world, "Canvas/Menu/ShopButton")->Click());
    ASSERT_TRUE(ButtonAt(world, "ShopCanvas/Tabs/dressB")->Click());
    world.Frame();
    engine::GameObject* inUse = world.FindByPath("ShopCanvas/Contents/Content4/" + card + "/Using");
    ASSERT_NE(inUse, nullptr);
    EXPECT_TRUE(inUse->activeInHierarchy());

    // Said once.
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    world.Frame();
    // Nothing was granted between the two loads, so the message must have been used up by the
    // first showing even though the dress is still owned.
    EXPECT_FALSE(ShowTipsText::instance(world)->TipsText->activeSelf());
}

// Follows one purchase through the screens: the menu opens the shop, the buy control dresses the
// preview model, and the back control passes the hat on to the character in the level.
TEST(GameSceneShopTest, AHatBoughtInTheShopIsWornByTheRunningCharacter) {
    engine::World world;
    world.prefs().SetInt(SaveKeys::kCoins, 10000);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    ASSERT_TRUE(ButtonAt(world, "Canvas/Menu/ShopButton")->Click());
    world.Frame();
    EXPECT_TRUE(world.FindByPath("ShopCanvas")->activeSelf());
    // The preview model is a separate object from the canvas, so opening the shop has to switch on
    // both.
    EXPECT_TRUE(world.FindByPath("CustomPlayer")->activeSelf());
    ASSERT_TRUE(ButtonAt(world, "ShopCanvas/Contents/Content1/Hat2/Buy")->Click());
    world.Frame();
    engine::GameObject* shown = world.FindByPath("CustomPlayer/Model/Body/Chest/Head/HatSlot/Hat2");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());
    // The price is read from the button, so a new price in the scene does not break the test as
    // long as it stays within the 10000 coins.
    EXPECT_EQ(
        world.prefs().GetInt(SaveKeys::kCoins),
        10000 - world.FindByPath("ShopCanvas/Contents/Content1/Hat2")->GetComponent<HatButton>()->BuyAmount);
    engine::GameObject* worn = world.FindByPath("PlayerPath/Player/Body/Chest/Head/HatSlot/Hat2");
    ASSERT_NE(worn, nullptr);
    // The purchase has changed the preview by now, while the running character must stay as it was
    // until the shop is left.
    EXPECT_FALSE(worn->activeSelf());
    // No frame runs between this click and the next two checks, so the back control has to dress
    // the character and close the shop within the click itself.
    ASSERT_TRUE(ButtonAt(world, "ShopCanvas/TopBar/Back")->Click());
    EXPECT_TRUE(worn->activeSelf());
    EXPECT_FALSE(world.FindByPath("ShopCanvas")->activeSelf());
}

TEST(GameSceneShopTest, ThreeSavedKeysOpenTheChestScreenAndTheClaimClosesIt) {
    engine::World world;
    // The keys are saved before the scene loads, because the panel is expected to be open after
    // the first frame without a click.
    world.prefs().SetInt(SaveKeys::kKeys, 3);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    engine::GameObject* panel = world.FindByPath("Canvas/chestpanel");
    ASSERT_TRUE(panel->activeSelf());
    ShowChest* screen = panel->GetComponent<ShowChest>();
    // The loop further down opens three chests by name, so fewer would leave nothing to click.
    ASSERT_GE(screen->ChestButtons.size(), 3u);
    int gifts = 0;
    // Exactly one chest may hold the gift; the flags are counted over the whole list, so it does
    // not matter which chest was picked.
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
        // The label must follow the clicks one by one: after chest 0 it reads 2, after chest 1 it
        // reads 1 and after chest 2 it reads 0.
        EXPECT_EQ(keys->text, std::to_string(2 - i));
    }
    ASSERT_TRUE(ButtonAt(world, "Canvas/chestpanel/claim/Claim")->Click());
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kKeys), 0);
    // No coins were saved before the load, so the balance after the claim must equal the screen's
    // total exactly; paying twice or adding to another sum would show here.
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kCoins), screen->Total);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
