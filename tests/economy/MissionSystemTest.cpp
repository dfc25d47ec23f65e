// The missions screen's start-up (first targets, open flags by the folded hour, claim controls), the
// progress reports, and the reports' safety with no live missions screen.
#include "economy/MissionSystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ContentFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using engine::GameObject;

// The four mission records as assets, and a game scene whose missions screen holds them.
class MissionSystemTest : public ::testing::Test {
protected:
    // The records, build list and scene are written to the content folder first, and the world is
    // built last from that folder's options.
    MissionSystemTest() {
        for (const char* m : {"Fruit", "Soldier", "Boss", "Wall"}) {
            std::string name = m;
            // Each record holds the names of saved keys, not the values. For "Fruit" they are
            // M_FruitCount, M_FruitLimit and M_FruitClaimHour, so M_Name is the progress key
            // rather than a title. The tests below build the same keys by hand and must change
            // along with this pattern.
            content.Write("missions/" + name + ".json",
                          R"({"M_Name": "M_)" + name + R"(Count", "M_Limit": "M_)" + name +
                              R"(Limit", "M_ClaimTime": "M_)" + name + R"(ClaimHour"})");
        }
        content.Write("scenes/build.json", R"({"scenes": ["start", "game"]})");
        content.Scene("start", R"({"objects": []})");
        // Numbers such as 2 or 6 in the MissionSystem fields refer to the ids of the child
        // objects. Each claim button lists its reward op before its claim op, the same order the
        // tests use when they call the two methods directly.
        content.Scene("game", R"({"objects": [
            {"id": 1, "name": "Missions", "components": [{"type": "MissionSystem", "FruitM": "Fruit",
                "SoldierM": "Soldier", "BossM": "Boss", "WallM": "Wall", "Fruit_ClaimButton": 2,
                "HitSoldier_ClaimButton": 3, "Boss_ClaimButton": 4, "Wall_ClaimButton": 5,
                "FruitCount_Text": 6, "SoldierCount_Text": 7, "BossCount_Text": 8, "WallCount_Text": 9,
                "CoinUpdateText": 10}],
             "children": [
                {"id": 2, "name": "FruitClaim", "components": [{"type": "Button", "onClick": [
                    {"target": 1, "component": "MissionSystem", "op": "CoinsCollect250"},
                    {"target": 1, "component": "MissionSystem", "op": "ClaimFruit"}]}]},
                {"id": 3, "name": "SoldierClaim", "components": [{"type": "Button", "onClick": [
                    {"target": 1, "component": "MissionSystem", "op": "CoinsKill5Soldiers"},
                    {"target": 1, "component": "MissionSystem", "op": "HitSoldierClaim"}]}]},
                {"id": 4, "name": "BossClaim", "components": [{"type": "Button", "onClick": [
                    {"target": 1, "component": "MissionSystem", "op": "CoinsKillBoss"},
                    {"target": 1, "component": "MissionSystem", "op": "Claim_Killboss"}]}]},
                {"id": 5, "name": "WallClaim", "components": [{"type": "Button", "onClick": [
                    {"target": 1, "component": "MissionSystem", "op": "CoinsBreak10Walls"},
                    {"target": 1, "component": "MissionSystem", "op": "Claim_Breakwall"}]}]},
                {"id": 6, "name": "FruitText", "components": [{"type": "Text"}]},
                {"id": 7, "name": "SoldierText", "components": [{"type": "Text"}]},
                {"id": 8, "name": "BossText", "components": [{"type": "Text"}]},
                {"id": 9, "name": "WallText", "components": [{"type": "Text"}]},
                {"id": 10, "name": "Coins", "components": [{"type": "Text"}]}]}
        ]})");
        world = std::make_unique<engine::World>(content.Options());
    }

    // Loads the game scene with the local clock at `hour`.
    MissionSystem* LoadGame(int hour) {
        // The hour has to be set before the load, because start-up works out currentHour and the
        // open flags while the scene loads.
        world->clock().SetHourForTest(hour);
        // An EXPECT is used because gtest's ASSERT macros cannot return from a function that
        // returns a value. A failed lookup comes back as null, so callers check the pointer before
        // using it.
        EXPECT_EQ(world->LoadSceneNow("game"), std::nullopt);
        GameObject* host = world->Find("Missions");
        return host ? host->GetComponent<MissionSystem>() : nullptr;
    }
    // Tests that care whether a key was ever written ask HasKey instead of comparing a number.
    int Saved(const std::string& key) const { return world->prefs().GetInt(key); }

    // Declared before the world so that it is destroyed after it, since members are destroyed in
    // reverse order.
    scenetest::ContentFolder content;
    std::unique_ptr<engine::World> world;
};

// Hours up to 12 stay as they are and later ones lose 12, so 15 becomes 3 and 23 becomes 11.
// Midnight stays 0 and noon stays 12, so the two remain distinct.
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
    // The targets are already in the saved values as soon as the load returns, before any report
    // or frame.
    EXPECT_EQ(Saved("M_FruitLimit"), 5);
    EXPECT_EQ(Saved("M_SoldierLimit"), 5);
    EXPECT_EQ(Saved("M_BossLimit"), 5);
    EXPECT_EQ(Saved("M_WallLimit"), 10);
    for (const MissionDatacardPtr* r :
         {&missions->FruitM, &missions->SoldierM, &missions->BossM, &missions->WallM}) {
        ASSERT_TRUE(*r);
        EXPECT_TRUE((*r)->M_Bool) << (*r)->M_Name;
    }
    // Progress starts below the target of 5, so an open mission still has its claim control shut.
    EXPECT_FALSE(missions->Fruit_ClaimButton->interactable);

    // The reports are static and take the world, so gameplay code needs no pointer to the screen.
    // Each call adds one to its own mission's key, and the two fruit reports give 2 while the
    // others stay at 1.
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

// The hour 15 folds to 3, which leaves a mission with no stored claim hour closed, while 10 in the
// test above opens it.
TEST_F(MissionSystemTest, AFreshInstallAtThreeInTheAfternoonIgnoresReports) {
    MissionSystem* missions = LoadGame(15);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(missions->currentHour, 3);
    EXPECT_FALSE(missions->FruitM->M_Bool);
    MissionSystem::CollectFruit(*world);
    MissionSystem::BreakWall(*world);
    // A closed mission must not write its progress key at all, not even as zero.
    EXPECT_FALSE(world->prefs().HasKey("M_FruitCount"));
    EXPECT_FALSE(world->prefs().HasKey("M_WallCount"));
}

// With a claim stored at hour 2, folded 7 is five hours on and stays closed, while 8 is six hours
// on and opens. The hours 19 and 20 fold to 7 and 8 and give the same answers.
TEST_F(MissionSystemTest, AMissionReopensSixFoldedHoursAfterItsClaim) {
    world->prefs().SetInt("M_WallClaimHour", 2);
    struct Case {
        int hour;
        bool open;
    };
    // One world is reloaded for every hour, and the order matters: the mission is open at 12 and
    // must be closed again at 19, so each load has to set the flag afresh in both directions.
    for (Case c : {Case{7, false}, Case{8, true}, Case{12, true}, Case{19, false}, Case{20, true}}) {
        SCOPED_TRACE(c.hour);
        MissionSystem* missions = LoadGame(c.hour);
        ASSERT_NE(missions, nullptr);
        EXPECT_EQ(missions->WallM->M_Bool, c.open);
        // Fruit has no stored claim hour, so it stays open throughout, which shows that the wall's
        // claim hour affects the wall alone.
        EXPECT_TRUE(missions->FruitM->M_Bool);
    }
}

TEST_F(MissionSystemTest, ClaimControlsOpenWhereProgressHasReachedTheTarget) {
    engine::Prefs& prefs = world->prefs();
    prefs.SetInt("M_FruitCount", 5);  // target 5 stored at start-up
    prefs.SetInt("M_SoldierCount", 4);
    prefs.SetInt("M_BossCount", 9);  // progress may pass the target
    // Progress of 19 is past the first wall target of 10 but short of the stored 20, so the
    // control stays shut only if the stored target is the one compared.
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
    // Start-up runs inside AddComponent, so the checks that follow need no frame in between.
    MissionSystem* second = extra.AddComponent<MissionSystem>();
    EXPECT_EQ(MissionSystem::instance(*world).get(), first);
    EXPECT_TRUE(extra.destroying());
    EXPECT_EQ(second->currentHour, 10);  // the rest of its start-up still ran
    // The extra object is marked for destruction at once but goes away during the frame. Its
    // removal must not clear the registration held by the first screen.
    world->Frame();
    EXPECT_EQ(world->Find("MoreMissions"), nullptr);
    EXPECT_EQ(MissionSystem::instance(*world).get(), first);
}

// Records are shared by every scene that names them, and the reports keep counting against the last
// registered screen's records while no missions screen is live.
TEST_F(MissionSystemTest, ReportsCountWithNoLiveMissionsScreen) {
    MissionSystem* missions = LoadGame(10);
    ASSERT_NE(missions, nullptr);
    // Taken before the screen is destroyed, because missions must not be used after the frame
    // below.
    MissionDatacardPtr fruit = missions->FruitM;

    // The screen is gone, as between a reload and the next screen's registration.
    world->Destroy(&missions->gameObject());
    // Destroy takes effect during a frame, so this runs before checking that no instance is left.
    world->Frame();
    ASSERT_FALSE(MissionSystem::instance(*world));
    MissionSystem::CollectFruit(*world);
    EXPECT_EQ(Saved("M_FruitCount"), 1);

    MissionSystem* reloaded = LoadGame(10);
    ASSERT_NE(reloaded, nullptr);
    // The reload yields the very same record object, so an open flag set on it is seen by every
    // holder of the record.
    EXPECT_EQ(reloaded->FruitM, fruit);
    EXPECT_EQ(MissionSystem::instance(*world).get(), reloaded);
}

// At hour 10 a fresh mission would be open, so the hour is not what stops these reports. No screen
// has registered any records yet.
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
    // The first report reaches the maximum, and the second would overflow, so progress has to stay
    // where it is.
    MissionSystem::CollectFruit(*world);
    EXPECT_EQ(Saved("M_FruitCount"), kMax);
}

TEST_F(MissionSystemTest, AMissingRecordFailsTheSceneLoadWithItsName) {
    // This scene is added after the world was built and is not in build.json, yet the load gets as
    // far as looking up its record.
    content.Scene(
        "broken",
        R"({"objects": [{"name": "M", "components": [{"type": "MissionSystem", "FruitM": "Nope"}]}]})");
    engine::CaptureLogSink log;
    auto error = world->LoadSceneNow("broken");
    // The error must be present before it is dereferenced on the next line.
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("mission record 'Nope' not found"), std::string::npos) << *error;
}

// Each claim control pays its reward and closes its mission: the target doubles, progress clears and the
// claim hour is stored.
TEST_F(MissionSystemTest, AClaimPaysDoublesTheTargetAndClosesTheMission) {
    struct Case {
        const char* button;
        const char* mission;
        // A pointer to member lets each row pick its record, read below as missions->*c.record on
        // whichever screen is current.
        MissionDatacardPtr MissionSystem::*record;
        int target;
        int reward;
    };
    // The wall starts from a target of 10 instead of 5, and the boss pays 500 instead of 250.
    for (Case c : {Case{"FruitClaim", "Fruit", &MissionSystem::FruitM, 5, 250},
                   Case{"SoldierClaim", "Soldier", &MissionSystem::SoldierM, 5, 250},
                   Case{"BossClaim", "Boss", &MissionSystem::BossM, 5, 500},
                   Case{"WallClaim", "Wall", &MissionSystem::WallM, 10, 250}}) {
        SCOPED_TRACE(c.mission);
        const std::string m = c.mission;
        world = std::make_unique<engine::World>(content.Options());
        world->prefs().SetInt("Coins", 40);
        // Fruit, for example, starts at 8 of 5. The claim must clear progress to 0 and not carry
        // the extra 3 over.
        world->prefs().SetInt("M_" + m + "Count", c.target + 3);  // progress may pass the target
        MissionSystem* missions = LoadGame(10);
        ASSERT_NE(missions, nullptr);
        auto* button = world->FindByPath(std::string("Missions/") + c.button)->GetComponent<engine::Button>();
        ASSERT_TRUE(button->interactable);
        // One click runs both bound ops in order. The saved values, the coin label and the control
        // are all updated by the time it returns, so no frame is needed.
        ASSERT_TRUE(button->Click());
        EXPECT_EQ(Saved("Coins"), 40 + c.reward);
        EXPECT_EQ(missions->CoinUpdateText->text, std::to_string(40 + c.reward));
        EXPECT_EQ(Saved("M_" + m + "Limit"), 2 * c.target);
        EXPECT_EQ(Saved("M_" + m + "Count"), 0);
        EXPECT_EQ(Saved("M_" + m + "ClaimHour"), 10);
        EXPECT_FALSE(button->interactable);
        // Closed: reports are ignored for the rest of the scene, and at a reload before 16:00.
        MissionSystem::CollectFruit(*world);
        // All four reports are sent in every case, so the mission under test receives its own
        // whichever row is running.
        MissionSystem::HitSoldier(*world);
        MissionSystem::KillBoss(*world);
        MissionSystem::BreakWall(*world);
        EXPECT_EQ(Saved("M_" + m + "Count"), 0);
        EXPECT_FALSE((missions->*c.record)->M_Bool);
        // Reloading at the claim hour puts the mission zero hours past its claim, so start-up
        // closes it again. The old screen's pointers are not used after this, and the button is
        // looked up anew.
        MissionSystem* reloaded = LoadGame(10);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_FALSE((reloaded->*c.record)->M_Bool);
        // Progress 0 against the doubled target: the new scene's control stays shut.
        EXPECT_FALSE(world->FindByPath(std::string("Missions/") + c.button)
                         ->GetComponent<engine::Button>()
                         ->interactable);
    }
}

// Each mission pays and closes once per screen, however many times its reward and claim are reached
// (fingers lifting together on the control, or both bound to a second control).
TEST_F(MissionSystemTest, AMissionsClaimPaysAndDoublesOnce) {
    world->prefs().SetInt("Coins", 40);
    world->prefs().SetInt("M_WallCount", 12);
    world->prefs().SetInt("M_FruitCount", 6);
    MissionSystem* missions = LoadGame(10);
    ASSERT_NE(missions, nullptr);
    // The first press takes coins from 40 to 290 and the target from 10 to 20. If the second press
    // counted too, they would end at 540 and 40.
    for (int press = 0; press < 2; ++press) {
        missions->CoinsBreak10Walls();
        missions->Claim_Breakwall();
    }
    EXPECT_EQ(Saved("Coins"), 290);
    EXPECT_EQ(Saved("M_WallLimit"), 20);
    // Another mission still pays its own claim.
    missions->CoinsCollect250();
    // Fruit keeps its own once-only state, so coins go from 290 to 540 and its target from 5 to 10
    // after the wall has closed.
    missions->ClaimFruit();
    EXPECT_EQ(Saved("Coins"), 540);
    EXPECT_EQ(Saved("M_FruitLimit"), 10);
}

TEST_F(MissionSystemTest, AClaimAtTwoReopensAtAFoldedHourOfEightOrMore) {
    MissionSystem* missions = LoadGame(14);  // folded 2: every mission starts closed
    ASSERT_NE(missions, nullptr);
    // Calling the method directly skips the button, so the claim goes through although the mission
    // is closed and has no progress. The hour is stored folded, as 2 and not 14.
    missions->Claim_Breakwall();
    EXPECT_EQ(Saved("M_WallClaimHour"), 2);
    struct Case {
        int hour;
        bool open;
    };
    // Hour 0 must stay closed. If midnight were treated as 12, the mission would be open, as the
    // earlier test with the same claim hour shows for noon.
    for (Case c : {Case{19, false}, Case{7, false}, Case{20, true}, Case{8, true}, Case{0, false}}) {
        SCOPED_TRACE(c.hour);
        missions = LoadGame(c.hour);
        ASSERT_NE(missions, nullptr);
        EXPECT_EQ(missions->WallM->M_Bool, c.open);
        MissionSystem::BreakWall(*world);
    }
    // Each of the five loads reports one wall, but only those at 20 and 8 find the mission open,
    // so the count is 2.
    EXPECT_EQ(Saved("M_WallCount"), 2);
}

TEST_F(MissionSystemTest, TheDescriptionsShowTheSavedTargets) {
    MissionSystem* missions = LoadGame(10);
    ASSERT_NE(missions, nullptr);
    // Claiming one mission before the labels are read shows that the wall text follows its doubled
    // target while the other three keep 5.
    missions->Claim_Breakwall();
    world->Frame();
    EXPECT_EQ(missions->FruitCount_Text->text, "Collect 5 \n Food Collectables");
    EXPECT_EQ(missions->SoldierCount_Text->text, "Kill 5 Soldiers");
    EXPECT_EQ(missions->BossCount_Text->text, "Kill 5 Bosses");
    EXPECT_EQ(missions->WallCount_Text->text, "Break 20 Walls");
}

TEST_F(MissionSystemTest, TargetsAndCoinsStopAtTheEndsOfTheSavedIntegers) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t target, doubled;
        int32_t coins, paid;
    };
    // The first target is 2^30, whose double is one past the maximum, and its coins would pass the
    // maximum by 150, so both stop there. The second target doubles to two below the minimum and
    // stops at it, while its coins rise by 250 normally. The last row stays in range: 2^29 becomes
    // 2^30, and -300 becomes -50.
    for (Case c : {Case{kMax / 2 + 1, kMax, kMax - 100, kMax}, Case{kMin / 2 - 1, kMin, kMin, kMin + 250},
                   Case{1 << 29, 1 << 30, -300, -50}}) {
        SCOPED_TRACE(c.target);
        world = std::make_unique<engine::World>(content.Options());
        // Both values are stored before the load, so start-up finds a target and keeps it, even a
        // negative one, instead of storing the first target of 10.
        world->prefs().SetInt("M_WallLimit", c.target);
        world->prefs().SetInt("Coins", c.coins);
        MissionSystem* missions = LoadGame(10);
        ASSERT_NE(missions, nullptr);
        missions->CoinsBreak10Walls();
        missions->Claim_Breakwall();
        EXPECT_EQ(Saved("M_WallLimit"), c.doubled);
        EXPECT_EQ(Saved("Coins"), c.paid);
    }
}

// This test does without the fixture, so its world is built with default options and does not read
// the records written by the constructor above.
TEST(MissionRecordsTest, TheGamesFourRecordsNameDistinctKeys) {
    engine::World world;
    std::set<std::string> keys;
    for (const char* name : {"Fruit", "Soldier", "Boss", "Wall"}) {
        std::string error;
        MissionDatacardPtr record = MissionRecords::Of(world).Load(name, &error);
        ASSERT_TRUE(record) << error;
        for (const std::string* key : {&record->M_Name, &record->M_Limit, &record->M_ClaimTime}) {
            EXPECT_FALSE(key->empty()) << name;
            // insert reports false for a key already in the set. Four records with three keys each
            // must give twelve different names, since two missions sharing a key would overwrite
            // each other's saved values.
            EXPECT_TRUE(keys.insert(*key).second) << *key;
        }
    }
}

}  // namespace
