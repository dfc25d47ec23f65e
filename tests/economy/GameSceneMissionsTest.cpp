// The shipped game scene's missions screen: registered from the start, with each claim control paying
// and closing its mission, and each row showing its Chinese line and its progress toward the target.
#include <gtest/gtest.h>

#include <string>

#include "economy/MissionSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// The text of the label at `path`, or "(none)".
std::string TextAt(engine::World& world, const char* path) {
    engine::GameObject* o = world.FindByPath(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(none)";
}

float BarAt(engine::World& world, const char* path) {
    engine::GameObject* o = world.FindByPath(path);
    engine::Slider* s = o ? o->GetComponent<engine::Slider>() : nullptr;
    return s ? s->value() : -1.0f;
}

TEST(GameSceneMissionsTest, TheWallClaimPaysAndDoublesTheTargetFromTheMissionsScreen) {
    engine::World world;
    world.clock().SetHourForTest(10);
    world.prefs().SetInt("M_WallCount", 10);
    world.prefs().SetInt("M_WallLimit", 10);
    // Progress past the target (counting goes on while the mission is open) shows as the target reached.
    world.prefs().SetInt("M_FruitCount", 7);
    world.prefs().SetInt("M_SoldierCount", 2);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    MissionSystem* missions = MissionSystem::instance(world).get();
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(missions->WallM->M_Bool);
    EXPECT_EQ(missions->WallCount_Text->text, "Break 10 Walls");
    EXPECT_FALSE(missions->HitSoldier_ClaimButton->interactable);

    engine::GameObject* open = world.FindByPath("Canvas/Menu/MissionsButton");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->GetComponent<engine::Button>()->Click());
    world.Frame();
    EXPECT_EQ(TextAt(world, "Canvas/Missions/WallChinese"), "撞碎 10 面墙");
    EXPECT_EQ(TextAt(world, "Canvas/Missions/WallDone"), "10 / 10");
    EXPECT_FLOAT_EQ(BarAt(world, "Canvas/Missions/WallProgress"), 1.0f);
    EXPECT_EQ(TextAt(world, "Canvas/Missions/FruitChinese"), "收集 5 个水果");
    EXPECT_EQ(TextAt(world, "Canvas/Missions/FruitDone"), "5 / 5");
    EXPECT_EQ(TextAt(world, "Canvas/Missions/SoldierDone"), "2 / 5");
    EXPECT_FLOAT_EQ(BarAt(world, "Canvas/Missions/SoldierProgress"), 0.4f);
    engine::GameObject* claim = world.FindByPath("Canvas/Missions/WallClaim");
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->activeInHierarchy());
    ASSERT_TRUE(claim->GetComponent<engine::Button>()->Click());
    world.Frame();
    EXPECT_EQ(world.prefs().GetInt("Coins"), 250);
    EXPECT_EQ(world.prefs().GetInt("M_WallLimit"), 20);
    EXPECT_EQ(world.prefs().GetInt("M_WallCount"), 0);
    EXPECT_EQ(missions->CoinUpdateText->text, "250");
    EXPECT_EQ(missions->WallCount_Text->text, "Break 20 Walls");
    EXPECT_EQ(TextAt(world, "Canvas/Missions/WallChinese"), "撞碎 20 面墙");
    EXPECT_EQ(TextAt(world, "Canvas/Missions/WallDone"), "0 / 20");
    EXPECT_FLOAT_EQ(BarAt(world, "Canvas/Missions/WallProgress"), 0.0f);
    EXPECT_FALSE(claim->GetComponent<engine::Button>()->interactable);
}

}  // namespace
