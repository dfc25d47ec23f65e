// The player rig of the shipped game scene: the set-up its contacts and sequences depend on.
#include <gtest/gtest.h>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/RigidBody.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"

using namespace engine;

namespace {

TEST(GameSceneRigTest, ThePlayerIsADynamicBodyOnTheWallBreakerLayerWithItsPointsOnTheFollower) {
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);

    // A kinematic body meets nothing by collision, and the jump's velocity would do nothing.
    RigidBody* body = player->playerRigidbody.get();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(player->gameObject().layer, 13);
    EXPECT_EQ(world.layers().LayerToName(13), PlayerLayers::kWallBreaker);
    EXPECT_TRUE(player->gameObject().CompareTag("Player"));

    ASSERT_EQ(player->SpawnLevelPoints.size(), 2u);
    ASSERT_NE(player->pathFollower.get(), nullptr);
    for (const auto& point : player->SpawnLevelPoints) {
        ASSERT_TRUE(point);
        EXPECT_EQ(point->transform().parent(), &player->pathFollower->transform())
            << point->name << " rides with the follower";
    }

    // vcam1 shares priority 1 with the special view, which wins the tie while it is shown.
    ASSERT_NE(player->vcam1.get(), nullptr);
    EXPECT_EQ(static_cast<int32_t>(player->vcam1->priority), 1);
    // The menu's close-up is switched off by the start control.
    if (player->vcam_PlayerCloseup) player->vcam_PlayerCloseup->gameObject().SetActive(false);
    world.Frame();
    ASSERT_NE(CameraBrain::Of(world).liveCamera(), nullptr);
    EXPECT_EQ(CameraBrain::Of(world).liveCamera()->gameObject().name, "vcam1");
    player->cam3P = false;
    world.Frame();
    VirtualCamera* live = CameraBrain::Of(world).liveCamera();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->gameObject().name, "vcam2");
}

}  // namespace
