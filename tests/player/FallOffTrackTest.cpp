// A runner that leaves the ground and falls well below the track ends the level on the fail screen, with
// its revive offer, instead of falling for ever.
#include <gtest/gtest.h>

#include "flow/ScoreUI.h"
#include "flow/GameAtLevel.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

TEST(FallOffTrackTest, ARunnerPushedOffTheTrackDiesOfTheFallAndIsOfferedARevive) {
    World world;
    ASSERT_EQ(game_test::LoadGameAtLevel(world, 2, 5), std::nullopt);
    PlayerController* player = PlayerController::instance(world).get();
    ScoreUI* ui = ScoreUI::instance(world).get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(ui, nullptr);
    player->run();
    player->gamestarted = true;
    ui->EnterUIState(UIState::play);
    world.RunFrames(30);
    ASSERT_FALSE(player->playerdead);

    // Shoved far off the side of the track, where no ground is.
    Vec3 at = player->transform().position();
    player->transform().SetPosition({at.x + 40, at.y, at.z});
    GameObject* failed = world.FindByPath("Canvas/dead1");
    ASSERT_NE(failed, nullptr);
    int belowSince = -1;
    int frame = 0;
    for (; frame < 10 * 60 && !failed->activeSelf(); ++frame) {
        world.Frame();
        const float track = player->pathFollower->transform().position().y;
        if (belowSince < 0 && player->transform().position().y < track - PlayerController::kFallDepth)
            belowSince = frame;
    }
    ASSERT_GE(belowSince, 0) << "the runner never fell";
    ASSERT_TRUE(failed->activeSelf()) << "no fail screen 10 s after the push";
    EXPECT_LE(frame - belowSince, 2 * 60) << "the fail screen came more than 2 s after the fall";
    EXPECT_TRUE(player->playerdead);
    EXPECT_FALSE(player->gamestarted && player->pathFollower->speed > 0) << "the track runs on without it";
    GameObject* revive = world.FindByPath("Canvas/dead1/Revive");
    ASSERT_NE(revive, nullptr);
    EXPECT_TRUE(revive->activeInHierarchy());
}

}  // namespace
