// The HUD's fruit icon in the shipped game scene follows the kind the runner eats.
#include <gtest/gtest.h>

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
    GameObject& hud = icon->transform().parent()->gameObject();

    // The HUD opens on a kind changed while it was hidden.
    hud.SetActive(false);
    player->Name = "WaterMelon";
    hud.SetActive(true);
    EXPECT_EQ(image->icon, Image::Icon::WaterMelon);

    struct Step {
        const char* kind;
        Image::Icon shown;
    };
    // Each kind a changer gives, the star fruit, and last a kind with no icon of its own, which keeps
    // the shape shown before it.
    const Step steps[] = {{"Banana", Image::Icon::Banana}, {"WaterMelon", Image::Icon::WaterMelon},
                          {"Apple", Image::Icon::Apple},   {"G_Apple", Image::Icon::GreenApple},
                          {"Goat", Image::Icon::Goat},     {"PineApple", Image::Icon::Goat}};
    for (const Step& s : steps) {
        player->Name = s.kind;
        world.Frame();
        EXPECT_EQ(image->icon, s.shown) << s.kind;
    }
}

}  // namespace
