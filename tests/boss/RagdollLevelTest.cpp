// The ragdoll boss in the game scene: the one layout that asks for it switches the scene's ending from the
// ordinary fight to the ragdoll one on the levels that have a ragdoll boss, every other level keeps the
// ordinary fight, and the bot plays that level to a claimed win paid from the fight's total.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/bot/Bot.h"
#include "boss/Bmoveup.h"
#include "boss/CHealth.h"
#include "boss/Enemy_Boss.h"
#include "economy/Keystash2.h"
#include "economy/SaveKeys.h"
#include "flow/ScoreUI.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "player/PHealth.h"
#include "player/PlayerController.h"
#include "sdk/ADManager.h"
#include "tutorial/TutorialsSeen.h"

using namespace engine;

namespace {

constexpr int kRagdollLayout = 7;

// A save that starts level `level` (not the bonus level), optionally replaying layout `layout`.
void SeedLevel(Prefs& prefs, int32_t level, std::optional<int32_t> layout = std::nullopt) {
    tutorial_test::MarkTutorialsSeen(prefs);
    prefs.SetInt(SaveKeys::kLevel, level - 1);
    prefs.SetInt(SaveKeys::kBonusLevelCount, 3);
    if (layout) {
        prefs.SetInt(SaveKeys::kRestart, 1);
        prefs.SetInt(SaveKeys::kRestartedLvl, *layout);
        prefs.SetInt(SaveKeys::kRestartedThm, 0);
    }
}

TEST(RagdollLevelLayouts, OnlyTheSeventhLayoutAsksForTheRagdollFight) {
    World world;
    for (int n = 1; n <= 21; ++n) {
        const std::string name =
            n <= 20 ? "NewLevelsMain/Level" + std::to_string(n) : "BonusLevel/Bonus_Level";
        SCOPED_TRACE(name);
        std::ifstream in(world.resources().FileFor(name));
        ASSERT_TRUE(in) << "missing layout";
        const nlohmann::json layout = nlohmann::json::parse(in);
        bool marked = false;
        for (const auto& c : layout.value("components", nlohmann::json::array()))
            marked = marked || c.value("type", "") == "BmoveupLevel";
        EXPECT_EQ(marked, n == kRagdollLayout);
    }
}

struct FightCase {
    const char* name;
    int32_t level;
    std::optional<int32_t> layout;
    // The ragdoll boss's scale, or none where the level keeps the ordinary fight.
    std::optional<float> ragdollScale;
};

class LevelFight : public ::testing::TestWithParam<FightCase> {};

TEST_P(LevelFight, TheLayoutPicksTheFightAndTheRunnerIsPointedAtIt) {
    const FightCase& c = GetParam();
    World world;
    SeedLevel(world.prefs(), c.level, c.layout);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    GameObject* ordinary = world.FindByPath("Ending/BossFight");
    GameObject* arena = world.FindByPath("Ending/RagdollArena");
    ASSERT_NE(ordinary, nullptr);
    ASSERT_NE(arena, nullptr);
    Transform* ragdollFight = arena->transform().Find("RagdollFight");
    ASSERT_NE(ragdollFight, nullptr);
    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);
    if (!c.ragdollScale) {
        EXPECT_TRUE(ordinary->activeInHierarchy());
        EXPECT_FALSE(arena->activeSelf());
        EXPECT_EQ(player->Boss.get(), ordinary);
        EXPECT_EQ(player->castlHealth.get(), ordinary->GetComponent<CHealth>());
        return;
    }
    EXPECT_FALSE(ordinary->activeSelf());
    EXPECT_TRUE(arena->activeInHierarchy());
    // The ordinary fight never started: it spawned no boss.
    EXPECT_EQ(ordinary->GetComponent<Enemy_Boss>()->boss.get(), nullptr);
    auto* fighter = ragdollFight->gameObject().GetComponent<Bmoveup>();
    ASSERT_NE(fighter->boss.get(), nullptr);
    EXPECT_EQ(fighter->boss->transform().localScale(), Vec3(*c.ragdollScale));
    EXPECT_FALSE(fighter->ragdollBodies().empty());
    EXPECT_EQ(player->Boss.get(), &ragdollFight->gameObject());
    EXPECT_EQ(player->castlHealth.get(), ragdollFight->gameObject().GetComponent<CHealth>());
    EXPECT_FLOAT_EQ(player->maxGrow, Bmoveup::RowFor(world, c.level)->maxGrow);
    // The stop that starts the runner's fight stays on: the ragdoll's switch-off takes only what is
    // under the fight object.
    Transform* stop = arena->transform().Find("Target");
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->gameObject().GetComponent<Collider>()->enabled());
    EXPECT_FALSE(fighter->Claim->GetComponent<Button>()->interactable);
    GameObject* lane = world.FindWithTag("Environment");
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->transform().parent(), &arena->transform());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelFight,
    ::testing::Values(FightCase{"Level7", 7, std::nullopt, 6.0f}, FightCase{"Level6", 6, std::nullopt, {}},
                      FightCase{"Level8", 8, std::nullopt, {}},
                      // Beyond the campaign a replayed draw of the seventh layout: level mod 5 decides.
                      FightCase{"Level1001OnLayout7", 1001, 7, 5.0f},
                      FightCase{"Level1003OnLayout7", 1003, 7, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RagdollLevelRun, TheBotBeatsTheRagdollBossAndTheClaimPaysItsTotal) {
    World world;
    SeedLevel(world.prefs(), kRagdollLayout);
    const int32_t coinsBefore = 500;
    world.prefs().SetInt(SaveKeys::kCoins, coinsBefore);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    bot::Bot bot{world};
    Ref<Bmoveup> fighter(world.FindByPath("Ending/RagdollArena/RagdollFight")->GetComponent<Bmoveup>());
    ASSERT_TRUE(fighter);
    std::optional<bot::LevelReport> report;
    int32_t total = 0;
    bool landed = false;
    for (int frame = 0; frame < 150 * 60 && !report; ++frame) {
        bot.Step();
        world.Frame();
        // The fight goes with the reload the claim starts: read it while it stands.
        if (Bmoveup* f = fighter.get()) {
            total = f->total;
            landed = f->FinalHit;
        }
        report = bot.TakeReport();
    }
    ASSERT_TRUE(report.has_value()) << "no claimed level";
    EXPECT_TRUE(report->won) << bot::FormatReport(*report);
    EXPECT_EQ(report->ending, "boss");
    EXPECT_EQ(report->level, kRagdollLayout);
    EXPECT_TRUE(landed) << "the ragdoll never came down on the flight lane";
    EXPECT_GT(total, 0);
    EXPECT_EQ(report->payout, std::to_string(total));
    EXPECT_EQ(report->savedCoins, int64_t{coinsBefore} + total);
    EXPECT_EQ(report->savedLevel, kRagdollLayout);
    EXPECT_EQ(report->savedBonus, 2);
    // An ordinary win keeps the rest of the save: the wipe of every save is no part of it.
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kRestart), 0);
    EXPECT_TRUE(Keystash2::GetBool(world.prefs(), Tutorials::kTable[0].savedFlag));
}

// Beyond the campaign, on a replayed draw of the seventh layout: a boss level (a multiple of 5) and an
// ordinary one, both with a ragdoll boss.
struct BossLevelCase {
    const char* name;
    int32_t level;
    bool bossLevel;
};

class RagdollBossLevel : public ::testing::TestWithParam<BossLevelCase> {
protected:
    void SetUp() override {
        SeedLevel(world.prefs(), GetParam().level, kRagdollLayout);
        ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
        world.Frame();
        player = PlayerController::instance(world).get();
        ui = ScoreUI::instance(world).get();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(world.FindByPath("Ending/RagdollArena/RagdollFight")->GetComponent<Bmoveup>()->boss.get(),
                  nullptr);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) world.Frame();
    }
    World world;
    PlayerController* player = nullptr;
    ScoreUI* ui = nullptr;
};

TEST_P(RagdollBossLevel, ARunnerBeatenThereGetsTheScreenOfItsLevel) {
    player->Health->currentHealth = 0;
    Run(2.4f);
    EXPECT_EQ(ui->dead->activeSelf(), GetParam().bossLevel);
    EXPECT_EQ(ui->dead1->activeSelf(), !GetParam().bossLevel);
}

TEST_P(RagdollBossLevel, TheBarRunningOutKnocksTheRagdollOutAndTheCameraFollowsIt) {
    auto* bar = dynamic_cast<CHealth*>(player->castlHealth.get());
    ASSERT_NE(bar, nullptr);
    // The runner has reached the stop: the fight is on.
    ui->EnterUIState(UIState::fight);
    world.Frame();
    bar->currentHealth = -1;
    world.Frame();
    world.Frame();
    EXPECT_TRUE(Bmoveup::isdead(world));
    ASSERT_NE(bar->BossCam.get(), nullptr);
    EXPECT_TRUE(bar->BossCam->activeSelf());
    // Close behind the flying boss all the way up, so it and its trail fill the view.
    auto* fighter = bar->gameObject().GetComponent<Bmoveup>();
    ASSERT_TRUE(fighter && fighter->pivot);
    for (int frame = 1; frame <= 4 * 60; ++frame) {
        world.Frame();
        if (frame % 30 != 0) continue;
        const float distance =
            glm::length(bar->BossCam->transform().position() - fighter->pivot->transform().position());
        EXPECT_LT(distance, 22.0f) << frame << " frames into the flight";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RagdollBossLevel,
                         ::testing::Values(BossLevelCase{"Level1005", 1005, true},
                                           BossLevelCase{"Level1006", 1006, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RagdollLevelResult, TheDoubleClaimAfterAWatchedVideoPaysTheFightsTotalTwice) {
    World world;
    SeedLevel(world.prefs(), kRagdollLayout);
    world.prefs().SetInt(SaveKeys::kCoins, 500);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    auto* fighter = world.FindByPath("Ending/RagdollArena/RagdollFight")->GetComponent<Bmoveup>();
    ASSERT_NE(fighter, nullptr);
    // The result as the landing leaves it.
    fighter->total = 80;
    fighter->deathCanvas->SetActive(true);
    Transform* twice = fighter->deathCanvas->transform().Find("Claim2X");
    ASSERT_NE(twice, nullptr) << "the ragdoll result has no double claim";
    ASSERT_TRUE(twice->gameObject().GetComponent<Button>()->Click());
    auto* ad = world.FindByPath("ADManager")->GetComponent<ADManager>();
    ASSERT_TRUE(ad->video->activeSelf());
    ad->WatchVideo();
    world.Frame();
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kCoins), 500 + 2 * 80);
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kLevel), kRagdollLayout);
}

}  // namespace
