// The shipped game scene after the boss has knocked the runner down: the failure panel offers the revive
// inside the fight in place of the ordinary one, the rewarded video pays for it, and the runner is back in
// the fight with a full bar and the boss one tap from death.
#include <gtest/gtest.h>

#include <string>

#include "app/bot/Bot.h"
#include "boss/CHealth.h"
#include "boss/Enemy_Boss.h"
#include "flow/GameAtLevel.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "player/PHealth.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

TEST(FightReviveScene, ARunnerKnockedDownByTheBossIsRevivedInTheFightAndWinsWithOneTap) {
    World world;
    // Level 2 is no boss level: the knock-down ends on the second failure panel.
    ASSERT_EQ(game_test::LoadGameAtLevel(world, 2, 5), std::nullopt);
    bot::Bot bot{world};
    for (int frames = 0; bot.phase() != bot::Bot::Phase::Fight && frames < 120 * 60; ++frames) {
        bot.Step();
        world.Frame();
    }
    ASSERT_EQ(bot.phase(), bot::Bot::Phase::Fight);
    PlayerController* player = PlayerController::instance(world).get();
    Enemy_Boss* fighter = player->Boss->GetComponent<Enemy_Boss>();
    ASSERT_NE(fighter, nullptr);
    // Worn down: the boss's next attack knocks the runner down.
    player->Health->currentHealth = 10;
    GameObject* failed = world.FindByPath("Canvas/dead1");
    ASSERT_NE(failed, nullptr);
    for (int frame = 0; frame < 10 * 60 && !failed->activeSelf(); ++frame) world.Frame();
    ASSERT_TRUE(failed->activeSelf());
    ASSERT_TRUE(fighter->Playerdead);
    GameObject* revive = world.FindByPath("Canvas/dead1/Revive");
    GameObject* fightRevive = world.FindByPath("Canvas/dead1/FightRevive");
    ASSERT_NE(revive, nullptr);
    ASSERT_NE(fightRevive, nullptr);
    EXPECT_FALSE(revive->activeSelf());
    EXPECT_TRUE(fightRevive->activeSelf());

    std::string error;
    auto script = InputScript::Parse(
        "0.2 press AdCanvas/Inter/Close\n"
        "0.4 press Canvas/dead1/FightRevive\n"
        "1.0 press AdCanvas/Video/Watch\n",
        error);
    ASSERT_TRUE(script) << error;
    Input::Of(world).SetScript(std::move(*script));
    world.RunFrames(90);
    EXPECT_FALSE(player->playerdead);
    EXPECT_FALSE(failed->activeSelf());
    // Up again after 3.3 s, and still standing a while later: the boss does not strike again.
    world.RunFrames(5 * 60);
    EXPECT_FALSE(player->playerdead);
    EXPECT_FALSE(fighter->Playerdead);
    EXPECT_FLOAT_EQ(player->Health->currentHealth, player->Health->MaxHealth);
    EXPECT_FLOAT_EQ(player->castlHealth->health(), 2);

    auto tap = InputScript::Parse("0.1 tap 540 900\n", error);
    ASSERT_TRUE(tap) << error;
    Input::Of(world).SetScript(std::move(*tap));
    world.RunFrames(2 * 60);
    EXPECT_TRUE(player->bossdead);
    EXPECT_TRUE(Enemy_Boss::isdead(world));
}

}  // namespace
