// The shipped game scene end to end, headless: the menu's start button runs the start steps, the runner
// sets off along the curved path, a drag steers it between the clamps and the cameras follow.
#include <gtest/gtest.h>

#include "flow/ScoreUI.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialsSeen.h"

using namespace engine;

namespace {

TEST(FirstLevelTest, StartRunSteerAndFollow) {
    CaptureLogSink log;
    World world;
    tutorial_test::MarkTutorialsSeen(world.prefs());
    ASSERT_EQ(world.LoadSceneNow(1), std::nullopt);
    // The menu's diagnostic line is the only one.
    const std::vector<std::string> menuLine = {"currentLevel:0"};
    EXPECT_EQ(log.Texts(LogLevel::Error), menuLine);
    EXPECT_EQ(world.sceneName(), "game");
    world.Frame();

    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);
    PathFollower* follower = player->pathFollower.get();
    ASSERT_NE(follower, nullptr);
    const Vec3 start = player->transform().position();
    world.RunFrames(30);
    EXPECT_FALSE(player->gamestarted);
    // The body only settles onto the ground under gravity.
    const Vec3 waited = player->transform().position();
    EXPECT_NEAR(waited.x, start.x, 1e-3) << "waits on the menu";
    EXPECT_NEAR(waited.z, start.z, 1e-3) << "waits on the menu";
    EXPECT_NEAR(waited.y, start.y, 0.1f) << "stands on the ground";

    ASSERT_TRUE(UISystem::Of(world).PressButton("Canvas/Menu/StartButton"));
    world.Frame();
    // 0.7 s after the first start step, the second; 0.7 s later the run.
    world.RunFrames(80);
    EXPECT_FALSE(player->gamestarted);
    world.RunFrames(10);
    EXPECT_TRUE(player->gamestarted);
    EXPECT_EQ(follower->speed, follower->ThisSpeed);
    EXPECT_FALSE(world.FindByPath("Canvas/ScoreMain")->activeSelf());
    EXPECT_TRUE(world.FindByPath("Canvas/InGame")->activeSelf());

    world.RunFrames(120);
    EXPECT_GT(follower->distanceTravelled, 15.0f);
    EXPECT_FALSE(player->jump2) << "the ground tiles are under the path";
    float before = player->transform().localPosition().x;
    Input& input = Input::Of(world);
    input.PushTouchDown(0, {300, 300});
    world.Frame();
    for (int i = 1; i <= 10; ++i) {
        input.PushTouchMove(0, {300.0f + 20.0f * i, 300});
        world.Frame();
    }
    input.PushTouchUp(0, {500, 300});
    world.Frame();
    EXPECT_GT(player->transform().localPosition().x, before + 1.0f);
    EXPECT_LE(player->transform().localPosition().x, 4.0f + 0.25f) << "held by the right clamp";

    VirtualCamera* live = CameraBrain::Of(world).liveCamera();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->gameObject().name, "vcam1");
    EXPECT_EQ(log.Texts(LogLevel::Error), menuLine);
}

// The script the README gives for the headless app: it starts the run and the drags move the runner off
// the middle of the track and back within the clamps.
TEST(FirstLevelTest, TheShippedScriptStartsAndSteersTheRun) {
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    std::string error;
    auto script = InputScript::LoadFile(world.contentDir() / "scripts" / "first_run.txt", error);
    ASSERT_TRUE(script) << error;
    Input::Of(world).SetScript(std::move(*script));
    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);
    float minX = 0, maxX = 0;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        world.Frame();
        float x = player->transform().localPosition().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_TRUE(player->gamestarted);
    EXPECT_FALSE(player->playerdead);
    EXPECT_GT(maxX, 1.0f);
    EXPECT_LT(minX, -1.0f);
    EXPECT_GE(minX, -4.0f - 0.5f);
    EXPECT_LE(maxX, 4.0f + 0.5f);
    EXPECT_GT(player->pathFollower->distanceTravelled, 50.0f);
}

}  // namespace
