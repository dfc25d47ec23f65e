// The screens around the run in the shipped game scene: the result panels' title and the stand-in that
// fills while the claim is held back, the menu's coin counter counting up after a claim's reload, and the
// level track's bonus mark.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy/SaveKeys.h"
#include "flow/BonusMark.h"
#include "flow/CoinCountUp.h"
#include "flow/GameAtLevel.h"
#include "flow/LevelFailedClaim.h"
#include "flow/LoadLevel.h"
#include "flow/ResultTitle.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

using engine::GameObject;

namespace {

// The object at `path`; the test stops when there is none.
#define OBJECT(name, world, path)                          \
    GameObject* name##_ptr = (world).FindByPath(path);     \
    ASSERT_NE(name##_ptr, nullptr) << "no object " << (path); \
    GameObject& name = *name##_ptr

// Both result panels (the ordinary fight's and the ragdoll fight's copy, whose ids are moved): while the
// claim is held back its stand-in shows, filled by the share of the delay gone by; then the claim shows
// and the stand-in goes; a second showing starts empty again.
TEST(ResultScreenTest, TheClaimsStandInFillsWhileTheClaimIsHeldBack) {
    for (const std::string panel : {"Canvas/BossResult", "Canvas/RagdollResult"}) {
        SCOPED_TRACE(panel);
        engine::World world;
        ASSERT_EQ(game_test::LoadGameAtLevel(world, 2, 3), std::nullopt);
        OBJECT(result, world, panel);
        OBJECT(claim, world, panel + "/Claim");
        OBJECT(wait, world, panel + "/ClaimWait");
        OBJECT(fillObject, world, panel + "/ClaimWait/Fill");
        auto* fill = fillObject.GetComponent<engine::Image>();
        auto* hold = result.GetComponent<LevelFailedClaim>();
        ASSERT_NE(fill, nullptr);
        ASSERT_NE(hold, nullptr);
        ASSERT_GT(hold->timer, 1.0f);
        for (int showing = 0; showing < 2; ++showing) {
            result.SetActive(true);
            world.Frame(0.0f);
            EXPECT_TRUE(wait.activeInHierarchy());
            EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
            const int half = static_cast<int>(hold->timer / 2 / 0.05f);
            for (int i = 0; i < half; ++i) world.Frame(0.05f);
            EXPECT_FALSE(claim.activeSelf());
            EXPECT_TRUE(wait.activeInHierarchy());
            EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.05f);
            for (int i = 0; i < 2 * half + 2; ++i) world.Frame(0.05f);
            EXPECT_TRUE(claim.activeSelf());
            EXPECT_FALSE(wait.activeSelf());
            result.SetActive(false);
        }
    }
}

TEST(ResultScreenTest, TheTitleSaysWhatWasWon) {
    struct Case {
        int level;
        bool wallRun;
        const char* title;
    };
    for (Case c : {Case{3, false, "胜利  VICTORY"}, Case{4, true, "关卡 4  LEVEL 4"}, Case{19, true, "关卡 19  LEVEL 19"}}) {
        SCOPED_TRACE(c.level);
        engine::World world;
        ASSERT_EQ(game_test::LoadGameAtLevel(world, c.level, 3), std::nullopt);
        PlayerController::instance(world)->WallMove = c.wallRun;
        OBJECT(result, world, "Canvas/BossResult");
        OBJECT(titleObject, world, "Canvas/BossResult/Title");
        result.SetActive(true);
        auto* title = titleObject.GetComponent<engine::Text>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, c.title);
    }
    EXPECT_EQ(ResultTitle::TitleFor(true, true, 6), "奖励关  BONUS");
}

// Coins that came with a reload (the claim pays, then loads the scene) fly to the counter as it counts up
// from the old balance; the first load of a run, and a reload with no more coins, just show the balance.
TEST(ResultScreenTest, TheMenusCounterCountsUpToCoinsThatCameWithAReload) {
    engine::World world;
    world.prefs().SetInt(SaveKeys::kCoins, 100);
    ASSERT_EQ(game_test::LoadGameAtLevel(world, 2, 3), std::nullopt);
    OBJECT(counter, world, "Canvas/ScoreMain/MCount");
    OBJECT(coin, world, "Canvas/ScoreMain/FlyingCoin0");
    auto* label = counter.GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    world.Frame(1.0f / 60);
    EXPECT_EQ(label->text, "100");
    EXPECT_FALSE(coin.activeSelf());

    world.prefs().SetInt(SaveKeys::kCoins, 160);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    OBJECT(counter2, world, "Canvas/ScoreMain/MCount");
    OBJECT(coin2, world, "Canvas/ScoreMain/FlyingCoin0");
    auto* label2 = counter2.GetComponent<engine::Text>();
    for (int i = 0; i < 15; ++i) world.Frame(1.0f / 60);
    const int midway = std::stoi(label2->text);
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 160);
    EXPECT_TRUE(coin2.activeSelf());
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(label2->text, "160");
    EXPECT_FALSE(coin2.activeSelf());

    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    OBJECT(counter3, world, "Canvas/ScoreMain/MCount");
    world.Frame(1.0f / 60);
    EXPECT_EQ(counter3.GetComponent<engine::Text>()->text, "160");
    EXPECT_FALSE(counter3.GetComponent<CoinCountUp>()->counting());
}

// The mark sits after the level the bonus level follows (slots before it), larger when the bonus level is
// the one about to be played, and is hidden when the bonus falls beyond the five levels shown.
TEST(BonusMarkTest, TheMarkStandsWhereTheBonusLevelFallsOnTheTrack) {
    struct Case {
        int level;      // the level about to be played
        int countdown;  // the saved bonus countdown
        std::optional<int> before;
        bool current;
    };
    for (Case c : {Case{1, 5, 5, false},             // a first run: the bonus follows level 5
                   Case{3, 4, std::nullopt, false},  // follows level 6, in the next block
                   Case{8, 0, 2, true}}) {           // this load is the bonus, between levels 7 and 8
        SCOPED_TRACE(testing::Message() << "level " << c.level << " countdown " << c.countdown);
        engine::World world;
        ASSERT_EQ(game_test::LoadGameAtLevel(world, c.level, c.countdown), std::nullopt);
        world.Frame();
        EXPECT_EQ(LoadLevel::isBonus(world), c.current);
        OBJECT(mark, world, "Canvas/Menu/LevelTrack/BonusMark");
        OBJECT(trackObject, world, "Canvas/Menu/LevelTrack");
        ASSERT_EQ(mark.activeSelf(), c.before.has_value());
        if (!c.before) continue;
        auto* r = mark.GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(r->anchorMin.x, 0.2f * static_cast<float>(*c.before));
        auto* track = trackObject.GetComponent<BonusMark>();
        ASSERT_NE(track, nullptr);
        EXPECT_FLOAT_EQ(r->sizeDelta.x, c.current ? track->currentSize : track->comingSize);
    }
    // The same placement without a scene: level, countdown, bonus load, slots before the mark.
    EXPECT_EQ(BonusMark::SlotsBefore(3, 2, false), 4);   // follows level 4
    EXPECT_EQ(BonusMark::SlotsBefore(6, 4, false), 4);   // follows level 9
    EXPECT_EQ(BonusMark::SlotsBefore(6, 5, true), 0);    // the bonus load before level 6
    EXPECT_EQ(BonusMark::SlotsBefore(10, 1, false), 5);  // follows level 10, the block's last
    EXPECT_EQ(BonusMark::SlotsBefore(11, 5, true), 0);
    EXPECT_EQ(BonusMark::SlotsBefore(0, 5, false), std::nullopt);
    EXPECT_EQ(BonusMark::SlotsBefore(2, 0, false), std::nullopt);
}

}  // namespace
