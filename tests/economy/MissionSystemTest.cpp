// The missions screen's start-up (first targets, open flags by the folded hour, claim controls), the
// progress reports, and the reports' safety with no live missions screen.
#include "economy/MissionSystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/ui/Button.h"

namespace {

using engine::GameObject;

// The four mission records as assets, and a game scene whose missions screen holds them.
class MissionSystemTest : public ::testing::Test {
protected:
    MissionSystemTest() {
        for (const char* m : {"Fruit", "Soldier", "Boss", "Wall"}) {
            std::string name = m;
            content.Write("missions/" + name + ".json",
                          R"({"M_Name": "M_)" + name + R"(Count", "M_Limit": "M_)" + name +
                              R"(Limit", "M_ClaimTime": "M_)" + name + R"(ClaimHour"})");
        }
        content.Write("scenes/build.json", R"({"scenes": ["start", "game"]})");
        content.Scene("start", R"({"objects": []})");
        content.Scene("game", R"({"objects": [
            {"name": "Missions", "components": [{"type": "MissionSystem", "FruitM": "Fruit",
                "SoldierM": "Soldier", "BossM": "Boss", "WallM": "Wall", "Fruit_ClaimButton": 2,
                "HitSoldier_ClaimButton": 3, "Boss_ClaimButton": 4, "Wall_ClaimButton": 5}],
             "children": [
                {"id": 2, "name": "FruitClaim", "components": [{"type": "Button"}]},
                {"id": 3, "name": "SoldierClaim", "components": [{"type": "Button"}]},
                {"id": 4, "name": "BossClaim", "components": [{"type": "Button"}]},
                {"id": 5, "name": "WallClaim", "components": [{"type": "Button"}]}]}
        ]})");
        world = std::make_unique<engine::World>(content.Options());
    }

    // Loads the game scene with the local clock at `hour`.
    MissionSystem* LoadGame(int hour) {
        world->clock().SetHourForTest(hour);
        EXPECT_EQ(world->LoadSceneNow("game"), std::nullopt);
        GameObject* host = world->Find("Missions");
        return host ? host->GetComponent<MissionSystem>() : nullptr;
    }
    int Saved(const std::string& key) const { return world->prefs().GetInt(key); }

    scenetest::ContentFolder content;
    std::unique_ptr<engine::World> world;
};

TEST_F(MissionSystemTest, FoldedHours) {
    struct Case {
        int hour;
        int folded;
    };
    for (Case c : {Case{0, 0}, Case{5, 5}, Case{12, 12}, Case{13, 1}, Case{15, 3}, Case{23, 11}}) {
        EXPECT_EQ(MissionSystem::FoldedHour(c.hour), c.folded) << c.hour;
    }
}

TEST_F(MissionSystemTest, AFreshInstallAtTenStoresTheFirstTargetsAndOpensEveryMission) {
    MissionSystem* missions = LoadGame(10);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(MissionSystem::instance(*world).get(), missions);
    EXPECT_EQ(missions->currentHour, 10);
    EXPECT_EQ(Saved("M_FruitLimit"), 5);
    EXPECT_EQ(Saved("M_SoldierLimit"), 5);
    EXPECT_EQ(Saved("M_BossLimit"), 5);
    EXPECT_EQ(Saved("M_WallLimit"), 10);
    for (const MissionDatacardPtr* r :
         {&missions->FruitM, &missions->SoldierM, &missions->BossM, &missions->WallM}) {
        ASSERT_TRUE(*r);
        EXPECT_TRUE((*r)->M_Bool) << (*r)->M_Name;
    }
    EXPECT_FALSE(missions->Fruit_ClaimButton->interactable);

    MissionSystem::CollectFruit(*world);
    MissionSystem::CollectFruit(*world);
    MissionSystem::HitSoldier(*world);
    MissionSystem::KillBoss(*world);
    MissionSystem::BreakWall(*world);
    EXPECT_EQ(Saved("M_FruitCount"), 2);
    EXPECT_EQ(Saved("M_SoldierCount"), 1);
    EXPECT_EQ(Saved("M_BossCount"), 1);
    EXPECT_EQ(Saved("M_WallCount"), 1);
}

TEST_F(MissionSystemTest, AFreshInstallAtThreeInTheAfternoonIgnoresReports) {
    MissionSystem* missions = LoadGame(15);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(missions->currentHour, 3);
    EXPECT_FALSE(missions->FruitM->M_Bool);
    MissionSystem::CollectFruit(*world);
    MissionSystem::BreakWall(*world);
    EXPECT_FALSE(world->prefs().HasKey("M_FruitCount"));
    EXPECT_FALSE(world->prefs().HasKey("M_WallCount"));
}

TEST_F(MissionSystemTest, AMissionReopensSixFoldedHoursAfterItsClaim) {
    world->prefs().SetInt("M_WallClaimHour", 2);
    struct Case {
        int hour;
        bool open;
    };
    for (Case c : {Case{7, false}, Case{8, true}, Case{12, true}, Case{19, false}, Case{20, true}}) {
        SCOPED_TRACE(c.hour);
        MissionSystem* missions = LoadGame(c.hour);
        ASSERT_NE(missions, nullptr);
        EXPECT_EQ(missions->WallM->M_Bool, c.open);
        EXPECT_TRUE(missions->FruitM->M_Bool);
    }
}

TEST_F(MissionSystemTest, ClaimControlsOpenWhereProgressHasReachedTheTarget) {
    engine::Prefs& prefs = world->prefs();
    prefs.SetInt("M_FruitCount", 5);  // target 5 stored at start-up
    prefs.SetInt("M_SoldierCount", 4);
    prefs.SetInt("M_BossCount", 9);  // progress may pass the target
    prefs.SetInt("M_WallLimit", 20);
    prefs.SetInt("M_WallCount", 19);
    MissionSystem* missions = LoadGame(10);
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(missions->Fruit_ClaimButton->interactable);
    EXPECT_FALSE(missions->HitSoldier_ClaimButton->interactable);
    EXPECT_TRUE(missions->Boss_ClaimButton->interactable);
    EXPECT_FALSE(missions->Wall_ClaimButton->interactable);
    EXPECT_EQ(Saved("M_WallLimit"), 20);  // a stored target is kept
}

TEST_F(MissionSystemTest, ASecondMissionsScreenDestroysItsOwnObject) {
    MissionSystem* first = LoadGame(10);
    ASSERT_NE(first, nullptr);
    GameObject& extra = world->CreateObject("MoreMissions");
    MissionSystem* second = extra.AddComponent<MissionSystem>();
    EXPECT_EQ(MissionSystem::instance(*world).get(), first);
    EXPECT_TRUE(extra.destroying());
    EXPECT_EQ(second->currentHour, 10);  // the rest of its start-up still ran
    world->Frame();
    EXPECT_EQ(world->Find("MoreMissions"), nullptr);
    EXPECT_EQ(MissionSystem::instance(*world).get(), first);
}

// Records are shared by every scene that names them, and the reports keep counting against the last
// registered screen's records while no missions screen is live.
TEST_F(MissionSystemTest, ReportsCountWithNoLiveMissionsScreen) {
    MissionSystem* missions = LoadGame(10);
    ASSERT_NE(missions, nullptr);
    MissionDatacardPtr fruit = missions->FruitM;

    // The screen is gone, as between a reload and the next screen's registration.
    world->Destroy(&missions->gameObject());
    world->Frame();
    ASSERT_FALSE(MissionSystem::instance(*world));
    MissionSystem::CollectFruit(*world);
    EXPECT_EQ(Saved("M_FruitCount"), 1);

    MissionSystem* reloaded = LoadGame(10);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->FruitM, fruit);
    EXPECT_EQ(MissionSystem::instance(*world).get(), reloaded);
}

TEST_F(MissionSystemTest, ReportsBeforeAnyMissionsScreenDoNothing) {
    world->clock().SetHourForTest(10);
    MissionSystem::CollectFruit(*world);
    MissionSystem::KillBoss(*world);
    EXPECT_FALSE(world->prefs().HasKey("M_FruitCount"));
    EXPECT_FALSE(world->prefs().HasKey("M_BossCount"));
}

TEST_F(MissionSystemTest, ProgressStopsAtTheLargestSavedInteger) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    world->prefs().SetInt("M_FruitCount", kMax - 1);
    ASSERT_NE(LoadGame(10), nullptr);
    MissionSystem::CollectFruit(*world);
    MissionSystem::CollectFruit(*world);
    EXPECT_EQ(Saved("M_FruitCount"), kMax);
}

TEST_F(MissionSystemTest, AMissingRecordFailsTheSceneLoadWithItsName) {
    content.Scene(
        "broken",
        R"({"objects": [{"name": "M", "components": [{"type": "MissionSystem", "FruitM": "Nope"}]}]})");
    engine::CaptureLogSink log;
    auto error = world->LoadSceneNow("broken");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("mission record 'Nope' not found"), std::string::npos) << *error;
}

}  // namespace
