// The gun levels as shipped, in process: the bot runs the layout into the gun wall, holds the fire button,
// and the boss bar runs down by one shot a frame until the boss falls; the level is won. Every shot shows:
// a flash at the muzzle and a tracer on its way while it flies, a spark on the boss as it lands.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/bot/Bot.h"
#include "boss/CHealth.h"
#include "boss/GunFight.h"
#include "flow/GameAtLevel.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

// A shot lands 0.1 s after the frame that fired it; one fires every frame the button is held.
constexpr float kShotDamage = 5;
// World z the run skips ahead to: short of the boss view, the gun volume and the gun wall.
// 30 m before the layouts' end.
float SkipToZ() { return game_test::LayoutEndZ() - 30; }

class GunLevel : public ::testing::TestWithParam<int> {};

TEST_P(GunLevel, HoldingTheFireButtonShootsTheBossDownAFrameAtATimeAndWinsTheLevel) {
    const int level = GetParam();
    World world;
    // Far from the next bonus level.
    ASSERT_EQ(game_test::LoadGameAtLevel(world, level, 5), std::nullopt);
    bot::Bot bot{world};
    GameObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    PlayerController* runner = player->GetComponent<PlayerController>();
    ASSERT_NE(runner, nullptr);
    PathFollower* follower = player->transform().parent()->gameObject().GetComponent<PathFollower>();
    ASSERT_TRUE(follower && follower->path);
    GameObject* fight = world.FindByPath("Ending/BossFight");
    ASSERT_NE(fight, nullptr);
    CHealth* bar = fight->GetComponent<CHealth>();
    BoxCollider* shotBox = fight->GetComponent<BoxCollider>();
    GameObject* fire = world.FindByPath("Canvas/Fight/FireButton");
    ASSERT_TRUE(bar && shotBox && fire && runner->Gun);
    EXPECT_FALSE(runner->Gun->activeSelf());
    const float maxHealth = bar->MaxHealth;

    // Health after each frame of the fight, and whether a finger was held on the fire button then.
    std::vector<float> health;
    std::vector<bool> held;
    // Whether a tracer was in flight, and a spark and a muzzle flash were showing, after each frame.
    std::vector<bool> tracer, spark, flash;
    bool sawButton = false, sawGun = false, gunLevel = false;
    std::optional<bool> boxAfterKill;
    std::optional<bot::LevelReport> report;
    bool skipped = false;
    for (int frame = 0; frame < 90 * 60 && !report; ++frame) {
        bot.Step();
        world.Frame();
        report = bot.TakeReport();
        // The layout's run is the business of other tests: the follower skips to its last stretch.
        if (!skipped && bot.phase() == bot::Bot::Phase::Run && follower->speed > 1) {
            game_test::SkipRunTo(*follower, SkipToZ());
            skipped = true;
        }
        if (report || bot.phase() != bot::Bot::Phase::Fight) continue;
        gunLevel = gunLevel || (runner->GunEnd && runner->GunEnd->activeSelf());
        if (!health.empty() && health.back() < 0 && !boxAfterKill) boxAfterKill = shotBox->enabled();
        sawButton = sawButton || fire->activeInHierarchy();
        sawGun = sawGun || runner->Gun->activeInHierarchy();
        health.push_back(bar->currentHealth);
        held.push_back(Input::Of(world).touchCount() > 0 && runner->isFiring);
        tracer.push_back(world.FindObjectOfType<ShotTracer>() != nullptr);
        spark.push_back(world.Find("HitSpark") != nullptr);
        flash.push_back(world.Find("MuzzleFlash") != nullptr);
    }
    ASSERT_TRUE(report.has_value()) << "the level never ended";
    EXPECT_TRUE(report->won) << bot::FormatReport(*report);
    EXPECT_EQ(report->ending, "boss");
    // The scene has been reloaded for the next level by now: only what was noted during the fight counts.
    EXPECT_TRUE(gunLevel) << "the run went through the gun volume";
    EXPECT_TRUE(sawButton);
    EXPECT_TRUE(sawGun);
    EXPECT_EQ(boxAfterKill, std::optional<bool>(false)) << "the shot box goes before the boss flies";

    // From the first shot to the one that fells the boss, the bar drops by one shot on every frame.
    ASSERT_FALSE(health.empty());
    size_t first = 1;
    while (first < health.size() && health[first] == health[first - 1]) ++first;
    ASSERT_LT(first, health.size()) << "no shot ever hit";
    EXPECT_EQ(health[first - 1], maxHealth);
    // The first shot's tracer was on its way before the bar moved, fired with a flash; it lands with a
    // spark.
    EXPECT_TRUE(tracer[first - 1]) << "no tracer in flight before the first shot landed";
    EXPECT_TRUE(flash[first - 1]);
    EXPECT_FALSE(spark[first - 1]) << "a spark before any shot landed";
    size_t k = first;
    for (; k < health.size() && health[k - 1] >= 0; ++k) {
        EXPECT_FLOAT_EQ(health[k - 1] - health[k], kShotDamage) << "frame " << k << " of the fight";
        EXPECT_TRUE(held[k - 1]) << "frame " << k << ": a shot landed with no finger on the button";
        EXPECT_TRUE(spark[k]) << "frame " << k << ": a shot landed with no spark";
    }
    EXPECT_LT(health[k - 1], 0) << "the boss bar never ran out";
    EXPECT_EQ(k - first, static_cast<size_t>(maxHealth / kShotDamage) + 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, GunLevel, ::testing::Values(12, 17));

}  // namespace
