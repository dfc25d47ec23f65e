// The shipped first level played past the hole, headless: every obstacle on the way reacts to the run, and
// a player who keeps to the middle of the track reaches the castle alive.
#include <gtest/gtest.h>

#include "level/BrickWall.h"
#include "level/CastleBreakParent.h"
#include "level/ColorChanger.h"
#include "level/DancingColors.h"
#include "level/FireDespencer.h"
#include "level/FireDespencer_ON.h"
#include "level/SwordSoldier.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialsSeen.h"

using namespace engine;

namespace {

// The first level's script without its last swerve into the hole.
constexpr std::string_view kKeepToTheMiddle = R"(
1     press Canvas/Menu/StartButton
6.4   drag 360 400 510 400 0.3
7.8   drag 510 400 360 400 0.3
10.8  drag 360 400 60 400 0.5
16.0  drag 60 400 360 400 0.4
)";

class ObstacleRun : public ::testing::Test {
protected:
    void SetUp() override {
        tutorial_test::MarkTutorialsSeen(world.prefs());
        ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
        std::string error;
        auto script = InputScript::Parse(kKeepToTheMiddle, error);
        ASSERT_TRUE(script) << error;
        Input::Of(world).SetScript(std::move(*script));
        player = PlayerController::instance(world).get();
        ASSERT_NE(player, nullptr);
    }
    void RunTo(float seconds) {
        while (frame < static_cast<int>(seconds * 60)) {
            world.Frame();
            ++frame;
        }
    }
    Animator* AnimatorAt(std::string_view path) const {
        GameObject* o = world.FindByPath(path);
        return o ? o->GetComponent<Animator>() : nullptr;
    }

    World world;
    PlayerController* player = nullptr;
    int frame = 0;
};

TEST_F(ObstacleRun, EveryObstacleReactsAndTheMiddleOfTheTrackIsSafe) {
    auto* soldier = world.FindObjectOfType<SwordSoldier>();
    auto* brickWall = world.FindObjectOfType<BrickWall>();
    auto* putOut = world.FindObjectOfType<FireDespencer>();
    auto* trap = world.FindObjectOfType<FireDespencer_ON>();
    ASSERT_TRUE(soldier && brickWall && putOut && trap);
    RunTo(0.1f);
    EXPECT_EQ(brickWall->rigidbodies.size(), 16u);
    EXPECT_TRUE(putOut->FireOut->isPlaying());
    EXPECT_FALSE(trap->FireOut->isPlaying());
    EXPECT_FALSE(trap->m_Collider->enabled());
    Animator* pushWall = AnimatorAt("LevelLoader/Level1/Content/z296 template Level.PushWall lane0/PushWall/Slab");
    Animator* door = AnimatorAt("LevelLoader/Level1/Content/z324 template Level.ColorDoor lane0/ColorDoor/Door");
    Animator* tilesGate = AnimatorAt("LevelLoader/Level1/Content/z364 template Level.MusicTiles lane0/MusicTiles");
    Animator* danceDoor = AnimatorAt("LevelLoader/Level1/Content/z398 template Level.DanceFloor lane0/DanceFloor");
    Animator* crusher = AnimatorAt("LevelLoader/Level1/Content/z490 template Level.Crusher lane0/Crusher/Jaw");
    Animator* barrel = AnimatorAt("LevelLoader/Level1/Content/z512 template Level.Barrel lane0/Barrel/Drum");
    ASSERT_TRUE(pushWall && door && tilesGate && danceDoor && crusher && barrel);

    RunTo(36);
    EXPECT_TRUE(pushWall->GetBool("PushWall"));
    RunTo(40);
    EXPECT_TRUE(door->IsInState("Done")) << "the colour door has risen";
    RunTo(46);
    EXPECT_TRUE(tilesGate->GetBool("CloseGate")) << "six tile steps";
    RunTo(49);
    EXPECT_TRUE(danceDoor->GetBool("Door_OpenG")) << "three button presses";
    RunTo(52);
    EXPECT_FALSE(putOut->FireOut->isPlaying());
    EXPECT_FALSE(putOut->m_Collider->enabled());
    RunTo(55);
    EXPECT_EQ(soldier->speed, 0);
    EXPECT_TRUE(soldier->thisanim->IsInState("Down")) << "beaten by the grown player";
    EXPECT_FALSE(trap->FireOut->isPlaying()) << "the trap's lane is off the middle";
    RunTo(62);
    EXPECT_TRUE(crusher->GetBool("CrushWall1"));
    EXPECT_TRUE(barrel->GetBool("BarrelMove"));
    RunTo(72);
    EXPECT_FALSE(player->playerdead);
    auto* castle = world.FindObjectOfType<CastleBreakParent>();
    ASSERT_NE(castle, nullptr);
    EXPECT_FALSE(castle->breaked) << "the player is not the boss";
    EXPECT_LT(glm::distance(player->transform().position(), castle->transform().position()), 12);
}

}  // namespace
