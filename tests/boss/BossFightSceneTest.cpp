// The shipped game scene's boss fight: the fight object and its templates as laid out, and the first
// level played to the end by script, the boss tapped down, the pay-out claimed.
#include <gtest/gtest.h>

#include <string>

#include "boss/CHealth.h"
#include "boss/Enemy_Boss.h"
#include "economy/SaveKeys.h"
#include "flow/GameAtLevel.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialsSeen.h"

using namespace engine;

namespace {

// Loads the shipped "game" scene into a new World for each test and checks the fight in three
// ways: its wiring after one frame, the direction the spawned boss faces, and a whole playthrough.
// The wiring checks wait for a frame because the fighter's start-up spawns the boss and sets its
// animator and pivot. The playthrough touches the game only through scripted input until the
// result panel opens; it then calls the claim by name and reads the saves and the reloaded scene.
TEST(BossFightScene, TheFirstLevelEndsInAFightWithAnOrdinaryBoss) {
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    GameObject* fight = world.Find("BossFight");
    ASSERT_NE(fight, nullptr);
    auto* fighter = fight->GetComponent<Enemy_Boss>();
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->BossMolds.size(), 10u);
    for (const Prefab& mold : fighter->BossMolds) {
        ASSERT_TRUE(mold) << mold.path;
        // The quotes belong to the search text: a bone named "LeftHips" would not match. The
        // fighter's pivot has to be the bone with exactly this name.
        EXPECT_NE(mold->json().dump().find("\"Hips\""), std::string::npos) << mold.path;
    }
    Transform* target = fight->transform().Find("Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->gameObject().tag, "Target");
    ASSERT_NE(fighter->boss.get(), nullptr);
    EXPECT_EQ(fighter->boss->transform().localScale(), Vec3(5));
    EXPECT_NE(fighter->Banim.get(), nullptr);
    EXPECT_EQ(fighter->pivot->name, "Hips");
    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Boss.get(), fight);
    EXPECT_EQ(player->castlHealth.get(), fight->GetComponent<CHealth>());
    EXPECT_FLOAT_EQ(player->maxGrow, 1.5f);
    auto* claim = fighter->Claim->GetComponent<Button>();
    ASSERT_NE(claim, nullptr);
    // The claim must stay locked until the result panel opens; the playthrough below checks the
    // other side.
    EXPECT_FALSE(claim->interactable);
}

// The boss turns to the runner coming to it: its face (the rig's +z) points back along the track to the stop.
TEST(BossFightScene, TheSpawnedBossFacesTheRunner) {
    // Levels 1 and 2 bring ordinary bosses and level 5 the big one, which is placed at an offset
    // of its own.
    for (int level : {1, 2, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        World world;
        // No bonus level comes next.
        ASSERT_EQ(game_test::LoadGameAtLevel(world, level, 4), std::nullopt);
        world.Frame();
        GameObject* fight = world.Find("BossFight");
        ASSERT_NE(fight, nullptr);
        auto* fighter = fight->GetComponent<Enemy_Boss>();
        Transform* target = fight->transform().Find("Target");
        ASSERT_NE(fighter->boss.get(), nullptr);
        ASSERT_NE(fighter->pivot.get(), nullptr);
        ASSERT_NE(target, nullptr);
        Vec3 face = fighter->boss->transform().rotation() * Vec3(0, 0, 1);
        Vec3 toStop = target->position() - fighter->pivot->transform().position();
        // A dot product on the ground plane, with height left out: above zero means the stop lies
        // within 90 degrees of the face. A face of (0, 0, -1) and a stop 10 units down the track
        // at (0, 0, -10) give 10; a boss turned away gives -10.
        EXPECT_GT(face.x * toStop.x + face.z * toStop.z, 0.0f);
    }
}

TEST(BossFightScene, AScriptedPlayerBeatsTheBossAndClaimsThePayOut) {
    World world;
    tutorial_test::MarkTutorialsSeen(world.prefs());
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    std::string text =
        "1 press Canvas/Menu/StartButton\n6.4 drag 360 400 510 400 0.3\n"
        "7.8 drag 510 400 360 400 0.3\n10.8 drag 360 400 60 400 0.5\n16.0 drag 60 400 360 400 0.4\n";
    // Sixty taps 0.4 s apart, from second 29 to 29 + 0.4 * 59 = 52.6.
    for (int i = 0; i < 60; ++i) text += std::to_string(29 + 0.4 * i) + " tap 360 700\n";
    std::string error;
    auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error;
    Input::Of(world).SetScript(std::move(*script));
    Enemy_Boss* fighter = world.Find("BossFight")->GetComponent<Enemy_Boss>();
    int frame = 0;
    // The bound is 95 seconds at 60 frames a second, so a fight that never ends fails the
    // assertions below instead of hanging.
    for (; frame < 95 * 60 && !fighter->deathCanvas->activeSelf(); ++frame) world.Frame();
    ASSERT_TRUE(Enemy_Boss::isdead(world));
    ASSERT_TRUE(fighter->deathCanvas->activeSelf()) << "the result panel after " << frame << " frames";
    EXPECT_TRUE(fighter->Claim->GetComponent<Button>()->interactable);
    int32_t total = fighter->total;
    EXPECT_GT(total, 0);
    // The claim reads its pay-out from this label, so by now the label must hold the total and no
    // longer the multiplier.
    EXPECT_EQ(fighter->BossStregth->text, std::to_string(total));
    EXPECT_FALSE(PlayerController::instance(world)->playerdead);

    // Read before the claim, so that the check measures only what the claim adds, whatever the
    // store held already.
    int32_t coins = world.prefs().GetInt(SaveKeys::kCoins);
    ASSERT_TRUE(CallOperation(*fighter, "OnClaimEvevt", {}));
    // The claim only asks for the scene; this frame loads it and runs the new fight's start-up,
    // which clears the dead flag.
    world.Frame();
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kCoins), coins + total);
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kLevel), 1);
    EXPECT_EQ(world.sceneBuildIndex(), 1);
    EXPECT_FALSE(Enemy_Boss::isdead(world)) << "the new fight's start-up";
}

}  // namespace
