// The revive played as a person plays it, headless: the shipped script runs the first level into the
// deadly obstacle, presses the death screen's revive button and the desktop advert stand-in's Watch
// button, and the player runs on from the revive point.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/path/SplinePath.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialsSeen.h"

using namespace engine;

namespace {

TEST(ReviveRunTest, TheShippedScriptDiesWatchesTheVideoAndRunsOn) {
    World world;
    tutorial_test::MarkTutorialsSeen(world.prefs());
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    std::string error;
    auto script = InputScript::LoadFile(world.contentDir() / "scripts" / "revive_run.txt", error);
    ASSERT_TRUE(script) << error;
    Input::Of(world).SetScript(std::move(*script));
    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);
    GameObject* dead = world.FindByPath("Canvas/dead");
    GameObject* video = world.FindByPath("AdCanvas/Video");
    ASSERT_NE(dead, nullptr);
    ASSERT_NE(video, nullptr);
    bool died = false, videoShown = false;
    float distanceAtDeath = 0;
    for (int frame = 0; frame < 33 * 60; ++frame) {
        world.Frame();
        if (player->playerdead && !died) {
            died = true;
            distanceAtDeath = player->pathFollower->distanceTravelled;
        }
        videoShown = videoShown || video->activeSelf();
    }
    EXPECT_TRUE(died);
    EXPECT_TRUE(videoShown);
    EXPECT_FALSE(player->playerdead);
    EXPECT_FALSE(dead->activeSelf());
    EXPECT_FALSE(video->activeSelf());
    EXPECT_GT(player->pathFollower->distanceTravelled, distanceAtDeath + 10);
    // On the ground, not fallen through it.
    EXPECT_NEAR(player->transform().position().y, 0, 0.5f);
    // Back on its feet: the run clip plays and the body stands upright.
    EXPECT_EQ(player->Bruiseranim->currentStateName(), "Run");
    const Vec3 up = player->transform().rotation() * math::kUp;
    EXPECT_GT(up.y, 0.99f) << "the body leans";
    // The controls answer again.
    const float x = player->transform().position().x;
    Input& input = Input::Of(world);
    input.PushTouchDown(0, {300, 400});
    world.Frame();
    input.PushTouchMove(0, {340, 400});
    world.Frame();
    input.PushTouchUp(0, {340, 400});
    world.Frame();
    EXPECT_GT(player->transform().position().x, x + 0.1f) << "the drag did not steer the revived runner";
}

}  // namespace
