// The boss and player health bars and the rage icon: the fill at start, the player's bar following its
// health, the boss's 10-point blows, the rage fill; and the boss-fight object read from scene data.
#include <gtest/gtest.h>

#include "boss/CHealth.h"
#include "boss/Enemy_Boss.h"
#include "boss/PHealth.h"
#include "boss/RageBar.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"

namespace {

using engine::GameObject;

// The values are read back after one frame, because the bars fill themselves when the world first
// runs them and not when the fields are assigned.
TEST(HealthBarsTest, BothBarsStartFull) {
    engine::World world;
    engine::Slider* bossBar = world.CreateObject("BossBar").AddComponent<engine::Slider>();
    engine::Slider* playerBar = world.CreateObject("PlayerBar").AddComponent<engine::Slider>();
    GameObject& fight = world.CreateObject("BossFight");
    CHealth* boss = fight.AddComponent<CHealth>();
    boss->thishealth = engine::Ref(bossBar);
    boss->MaxHealth = 150;
    // A deliberately wrong starting value: the first frame must overwrite 40 with MaxHealth, and
    // likewise the player's 7 below. Presetting the full value would let the test pass even if
    // nothing were filled.
    boss->currentHealth = 40;
    PHealth* player = world.CreateObject("Player").AddComponent<PHealth>();
    player->thishealth = engine::Ref(playerBar);
    player->MaxHealth = 120;
    player->currentHealth = 7;

    // This frame copies MaxHealth into both the slider's maximum and currentHealth, so the boss
    // ends at 150 and the player at 120. The references to the sliders have to be set before it.
    world.Frame();
    EXPECT_EQ(bossBar->maxValue(), 150.0f);
    EXPECT_EQ(boss->currentHealth, 150.0f);
    EXPECT_EQ(playerBar->maxValue(), 120.0f);
    EXPECT_EQ(player->currentHealth, 120.0f);
    EXPECT_EQ(playerBar->value(), 120.0f);
}

TEST(HealthBarsTest, TenBossBlowsEmptyThePlayersBarAndARefillRestoresIt) {
    engine::World world;
    engine::Slider* bar = world.CreateObject("PlayerBar").AddComponent<engine::Slider>();
    PHealth* health = world.CreateObject("Player").AddComponent<PHealth>();
    health->thishealth = engine::Ref(bar);
    world.Frame();
    // MaxHealth is left at its default of 100 and each call takes 10, so nine calls leave 100 - 90
    // = 10. The slider is compared after a frame has carried the new health over to it.
    for (int i = 0; i < 9; ++i) health->PHealthbar();
    world.Frame();
    EXPECT_EQ(health->currentHealth, 10.0f);
    EXPECT_EQ(bar->value(), 10.0f);
    // The tenth blow goes through the reflection call by name, so a true result also shows that
    // PHealthbar is registered under exactly this string. Renaming the method without its
    // registration fails here.
    ASSERT_TRUE(engine::CallOperation(*health, "PHealthbar", {}));
    world.Frame();
    EXPECT_EQ(health->currentHealth, 0.0f);
    EXPECT_EQ(bar->value(), 0.0f);

    // Also called by name and without arguments: it puts the health back to MaxHealth, and the
    // next frame shows 100 on the bar.
    ASSERT_TRUE(engine::CallOperation(*health, "SetMaxHealth", {}));
    world.Frame();
    EXPECT_EQ(bar->value(), 100.0f);
}

TEST(HealthBarsTest, TheRageIconFillsWithTheSharedRage) {
    struct Case {
        float rage;
        float fill;
    };
    engine::World world;
    engine::Image* icon = world.CreateObject("RageIcon").AddComponent<engine::Image>();
    RageBar* bar = world.CreateObject("Rage").AddComponent<RageBar>();
    bar->RageIcon = engine::Ref(icon);
    // The fill is the rage divided by 100 and held at 1: 32 gives 0.32, while 160 would give 1.6
    // and shows as a full icon.
    for (Case c : {Case{0, 0}, Case{32, 0.32f}, Case{96, 0.96f}, Case{160, 1}}) {
        SCOPED_TRACE(c.rage);
        // Rage hands back a reference to a value kept with the world, not in the component, so
        // this assignment reaches the bar without touching it. The icon follows on the next frame.
        RageBar::Rage(world) = c.rage;
        world.Frame();
        EXPECT_FLOAT_EQ(icon->fillAmount(), c.fill);
    }
}

TEST(HealthBarsTest, HeavyBlowsTakeTwentyLessTheirStrengthAndEveryBlowPulses) {
    struct Case {
        int32_t min;
        float removed;
    };
    engine::World world;
    CHealth* bar = world.CreateObject("BossFight").AddComponent<CHealth>();
    world.Frame();
    // The amount removed is 20 - min, so a larger argument hurts less: 7 removes 13 and 20 removes
    // nothing. Above 20 the amount turns negative and the health rises, so 25 takes 50 to 55.
    for (Case c : {Case{7, 13}, Case{6, 14}, Case{1, 19}, Case{20, 0}, Case{25, -5}}) {
        SCOPED_TRACE(c.min);
        // Health and recorded requests are both reset for each case, so a case depends neither on
        // the blows before it nor on their pulses.
        bar->currentHealth = 50;
        MineSDKManager::Instance(world).ClearRequests();
        bar->CastleHBar(c.min);
        EXPECT_FLOAT_EQ(bar->currentHealth, 50 - c.removed);
        // Comparing the whole queue demands exactly one pulse per blow, including the blow that
        // removes 0 and the one that adds 5.
        EXPECT_EQ(MineSDKManager::Instance(world).requests(), std::deque<std::string>{"Shock(Success)"});
    }
    bar->currentHealth = 50;
    // The overload without an argument takes a flat 5, whatever the formula above gives: 50
    // becomes 45.
    bar->CastleHBar();
    EXPECT_FLOAT_EQ(bar->currentHealth, 45);
}

// The dispatch needs the value strictly below 0, runs once and leaves the bar at 1.
TEST(HealthBarsTest, ExactlyZeroStandsAndBelowZeroKillsOnce) {
    engine::World world;
    GameObject& fight = world.CreateObject("BossFight");
    // The object stays inactive while its components are added and wired, so none of them starts
    // with Boss, thishealth or TapTapText still empty. It is activated once everything is in
    // place.
    fight.SetActive(false);
    engine::Slider* slider = world.CreateObject("BossBar").AddComponent<engine::Slider>();
    Enemy_Boss* boss = fight.AddComponent<Enemy_Boss>();
    CHealth* bar = fight.AddComponent<CHealth>();
    bar->Boss = engine::Ref(boss);
    bar->thishealth = engine::Ref(slider);
    GameObject& tap = world.CreateObject("TapTap");
    boss->TapTapText = engine::Ref(&tap);
    boss->FMtimer = 100;
    fight.SetActive(true);
    world.Frame();
    // SpdUp serves as a marker: the kill dispatch clears it, so finding it still true after the
    // frame at 0 shows that the dispatch did not run.
    boss->SpdUp = true;
    bar->currentHealth = 0;
    world.Frame();
    EXPECT_FALSE(Enemy_Boss::isdead(world));
    EXPECT_TRUE(boss->SpdUp);
    EXPECT_EQ(slider->value(), 0.0f);
    // Half a point below zero is enough. The same frame marks the boss dead, clears SpdUp, hides
    // the tap text and sets the health to 1, which keeps the below-zero test from passing again on
    // the next frame.
    bar->currentHealth = -0.5f;
    world.Frame();
    EXPECT_TRUE(Enemy_Boss::isdead(world));
    EXPECT_FALSE(boss->SpdUp);
    EXPECT_FALSE(tap.activeSelf());
    EXPECT_EQ(bar->currentHealth, 1.0f);
    // No second dispatch while the value stays at 1.
    tap.SetActive(true);
    // The tap text was just switched back on as a probe: a second dispatch in this frame would
    // hide it again.
    world.Frame();
    EXPECT_TRUE(tap.activeSelf());
}

TEST(HealthBarsTest, FiveFruitFillTheRageIconAndItStaysFullNextLevel) {
    scenetest::ContentFolder content;
    content.Scene("level", R"({"objects": [{"id": 1, "name": "Icon", "components": [{"type": "Image"}]},
        {"name": "Rage", "components": [{"type": "RageBar", "RageIcon": 1}]}]})");
    engine::World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("level"), std::nullopt);
    // Five times 32 is 160, well over the 100 that fills the icon, so the fill is held at 1 while
    // the stored rage keeps the excess.
    for (int fruit = 0; fruit < 5; ++fruit) RageBar::Rage(world) += 32;
    world.Frame();
    EXPECT_FLOAT_EQ(world.Find("Icon")->GetComponent<engine::Image>()->fillAmount(), 1);
    // Loading the scene again builds a new icon and a new RageBar, but the rage belongs to the
    // world and survives at 160. The icon is therefore looked up afresh below instead of being
    // kept from the first load.
    ASSERT_EQ(world.LoadSceneNow("level"), std::nullopt);
    world.Frame();
    EXPECT_FLOAT_EQ(RageBar::Rage(world), 160);
    EXPECT_FLOAT_EQ(world.Find("Icon")->GetComponent<engine::Image>()->fillAmount(), 1);
}

// The boss-fight object as the game scene lays it out: every field the layout sets reads by its name.
TEST(HealthBarsTest, TheBossFightObjectReadsFromSceneData) {
    scenetest::ContentFolder content;
    // The two templates exist so that the paths in BossMolds and PSLevelWon have something to
    // resolve to; the checks below expect those references to be set.
    content.Template("Bosses/Boss0", R"({"name": "Boss"})");
    content.Template("Effects/Won", R"({"name": "Won"})");
    // Numbers in reference fields are object ids, including ids of nested children. A field that
    // holds a component gets the one of its own type on that object: "Boss": 8 yields the
    // Enemy_Boss and "rigidbody": 8 the RigidBody, both on the object that also carries the
    // CHealth.
    content.Scene("fight", R"({"objects": [
        {"id": 1, "name": "Canvas", "components": [{"type": "ScoreUI"}], "children": [
            {"id": 2, "name": "Total", "components": [{"type": "Text"}]},
            {"id": 3, "name": "Chest", "components": [{"type": "Slider"}]},
            {"id": 4, "name": "BossBar", "components": [{"type": "Slider"}]}]},
        {"id": 5, "name": "Player"},
        {"id": 6, "name": "Start"},
        {"id": 7, "name": "Cam"},
        {"id": 8, "name": "BossFight", "components": [
            {"type": "RigidBody", "isKinematic": true},
            {"type": "Enemy_Boss", "FMtimer": 1.5, "UiScore": 1, "player": 5, "deathCanvas": 1, "Claim": 1,
             "Total": 2, "GrowText": 2, "CoinTxt": 2, "BossStregth": 2, "ChestSlider": 3, "KeyCount": 2,
             "rigidbody": 8, "StartPosition": 6, "PSLevelWon": "Effects/Won", "camDupli": 7,
             "TapTapText": 7, "End_target": 6, "BossMolds": ["Bosses/Boss0", "Bosses/Boss0"],
             "SpdUp": false, "Playerdead": false, "HitFloor": false, "timer": 0, "total": 0, "start": 0},
            {"type": "CHealth", "thishealth": 4, "MaxHealth": 100, "currentHealth": 100, "PlayerCam": 7,
             "BossCam": 7, "Boss": 8, "BossLevelNumber": 5}]},
        {"name": "PlayerHealth", "components": [{"type": "PHealth", "thishealth": 4, "MaxHealth": 90}]},
        {"name": "Rage", "components": [{"type": "RageBar", "RageIcon": null}]}
    ]})");
    engine::World world(content.Options());
    // No frame follows the load, so the checks see the fields as they were read, before any update
    // could change a value such as FMtimer.
    ASSERT_EQ(world.LoadSceneNow("fight"), std::nullopt);
    GameObject* fight = world.Find("BossFight");
    ASSERT_NE(fight, nullptr);
    auto* boss = fight->GetComponent<Enemy_Boss>();
    auto* health = fight->GetComponent<CHealth>();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(boss->FMtimer, 1.5f);
    // The same template is listed twice and must count twice: the list keeps duplicates.
    EXPECT_EQ(boss->BossMolds.size(), 2u);
    EXPECT_TRUE(boss->BossMolds[0]);
    EXPECT_TRUE(boss->PSLevelWon);
    EXPECT_EQ(boss->rigidbody.get(), fight->GetComponent<engine::RigidBody>());
    EXPECT_EQ(boss->ChestSlider->gameObject().name, "Chest");
    EXPECT_EQ(health->Boss.get(), boss);
    EXPECT_EQ(health->BossLevelNumber, 5);
}

}  // namespace
