// The HUD's fruit icon in the shipped game scene follows the kind the runner eats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "player/FruitKindIcon.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

TEST(FruitKindIconTest, TheHudIconShowsTheRunnersCurrentKind) {
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);
    GameObject* icon = world.FindByPath("Canvas/InGame/GrowCountIcon");
    ASSERT_NE(icon, nullptr);
    auto* image = icon->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(icon->GetComponent<FruitKindIcon>(), nullptr);
    // Every icon it may show is a picture the content has.
    for (const char* tag : {"Apple", "G_Apple", "Banana", "WaterMelon", "Goat"}) {
        const std::string_view sprite = FruitKindIcon::IconOf(tag).value();
        EXPECT_TRUE(std::filesystem::exists(std::string(GOBBLE_SOURCE_DIR) + "/data/sprites/" + std::string(sprite) + ".png"))
            << sprite;
    }
    GameObject& hud = icon->transform().parent()->gameObject();

    // The HUD opens on a kind changed while it was hidden.
    hud.SetActive(false);
    player->Name = "WaterMelon";
    hud.SetActive(true);
    EXPECT_EQ(image->sprite.path, "Icons/WaterMelon");

    struct Step {
        const char* kind;
        const char* shown;
    };
    // Each kind a changer gives, the star fruit, and last a kind with no icon of its own, which keeps
    // the shape shown before it.
    const Step steps[] = {{"Banana", "Icons/Banana"}, {"WaterMelon", "Icons/WaterMelon"},
                          {"Apple", "Icons/Apple"},   {"G_Apple", "Icons/GreenApple"},
                          {"Goat", "Icons/Goat"},     {"PineApple", "Icons/Goat"}};
    for (const Step& s : steps) {
        player->Name = s.kind;
        world.Frame();
        EXPECT_EQ(image->sprite.path, s.shown) << s.kind;
    }
}

}  // namespace
