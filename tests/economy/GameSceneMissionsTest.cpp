// The shipped game scene's missions screen: registered from the start, with each claim control paying
// and closing its mission.
#include <gtest/gtest.h>

#include "economy/MissionSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Plays the wall mission from saved progress to payout in the shipped scene. The hour, count and
// target go in before the load because the mission's open flag and claim controls are settled at
// start-up. The claim is then reached as a player would reach it, through the menu's button, and
// its effects are read back from the prefs, the labels and the control itself.
TEST(GameSceneMissionsTest, TheWallClaimPaysAndDoublesTheTargetFromTheMissionsScreen) {
    engine::World world;
    world.clock().SetHourForTest(10);
    world.prefs().SetInt("M_WallCount", 10);
    world.prefs().SetInt("M_WallLimit", 10);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    MissionSystem* missions = MissionSystem::instance(world).get();
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(missions->WallM->M_Bool);
    EXPECT_EQ(missions->WallCount_Text->text, "Break 10 Walls");
    // Nothing is saved for fruit, so its progress of 0 is short of its target.
    EXPECT_FALSE(missions->Fruit_ClaimButton->interactable);

    engine::GameObject* open = world.FindByPath("Canvas/Menu/MissionsButton");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->GetComponent<engine::Button>()->Click());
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
    // The wall mission now stands at 0 of 20, where it stood at 10 of 10 before the click, so the
    // same control is shut again.
    EXPECT_FALSE(claim->GetComponent<engine::Button>()->interactable);
}

}  // namespace
