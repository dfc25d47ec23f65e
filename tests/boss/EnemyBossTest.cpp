// The boss fighter: the boss table, the attack cycle, the knock-back flight and the death animation,
// the result panel, the claims and their saves.
#include "boss/BossRig.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/camera/ImpulseSource.h"
#include "platform/scene/Reflection.h"

using namespace engine;
using bosstest::BossRig;

namespace {

// Drives the fighter on the rig through its whole life: the level picks a boss and the player's
// thresholds, timed attacks cost the player health, the boss's death leads by flight or by
// animation to the result panel, and a claim turns the panel's label into saves and a reload. Most
// tests set a field such as SpdUp or the bar's health, run for a set time and check just before
// and just after the expected moment. The claim tests skip the fight and write the label
// themselves. The label is the link between the halves: the result sequence writes the total there
// and the claim parses it back.
TEST_F(BossRig, TheLevelNumberPicksTheBossAndThePlayersThresholds) {
    struct Case {
        int32_t level;
        float scale, maxGrow, killGrow;
        int32_t mGrow, mGrow1;
        bool deathAfter;
    };
    // Levels 18, 57 and 118 share one set of values, while 17 and 100 have their own. Of these
    // levels only 100 starts with Deathafter set.
    for (Case c : {Case{1, 5, 1.5f, 1.5f, 0, 1, false}, Case{2, 6, 1.6f, 1.2f, 0, 2, false},
                   Case{18, 8, 2.4f, 1.5f, 3, 7, false}, Case{57, 8, 2.4f, 1.5f, 3, 7, false},
                   Case{118, 8, 2.4f, 1.5f, 3, 7, false}, Case{100, 7, 2.3f, 1.5f, 0, 0, true},
                   Case{17, 6, 2.3f, 1.2f, 3, 9, false}}) {
        SCOPED_TRACE(c.level);
        Build(c.level);
        GameObject* boss = SpawnedBoss();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(fighter->boss.get(), boss);
        EXPECT_EQ(boss->transform().localScale(), Vec3(c.scale));
        // A random row never reaches the big boss or the unused template.
        int mold = std::stoi(boss->tag.substr(4));
        // Templates 8 and 9 are excluded; 9 is the one the big-boss levels place.
        EXPECT_LT(mold, 8);
        EXPECT_FLOAT_EQ(player->maxGrow, c.maxGrow);
        EXPECT_FLOAT_EQ(player->GrowtokillBoss, c.killGrow);
        EXPECT_EQ(fighter->mGrow, c.mGrow);
        EXPECT_EQ(fighter->mGrow1, c.mGrow1);
        EXPECT_EQ(fighter->Deathafter, c.deathAfter);
        EXPECT_TRUE(fighter->End_target->activeSelf());
        ASSERT_NE(BossAnim(), nullptr);
        // The template is called "Mold", so the spawned copy must have been renamed; SpawnedBoss
        // finds it by the new name.
        EXPECT_EQ(BossAnim()->gameObject().name, "BOSS");
        EXPECT_FALSE(BossAnim()->GetBool("death"));
        ASSERT_NE(fighter->pivot.get(), nullptr);
        EXPECT_EQ(fighter->pivot->name, "Hips");
        // The hips are 1 unit up in the template, so their height equals the scale: 5 on level 1,
        // 8 on level 18.
        EXPECT_NEAR(fighter->Offset.y, c.scale, 1e-4f);
    }
}

TEST_F(BossRig, BigBossLevelsPlaceTheBigBossAndReshapeTheCapsule) {
    struct Case {
        int32_t level;
        float scale;
        Vec3 center;
    };
    // Level 5 has a capsule centre of its own and the other three share one, while the scale
    // differs on each. Position, radius and height are the same for all four.
    for (Case c : {Case{5, 7, {-1, 6, -36}}, Case{10, 8, {5, 1, -39}}, Case{115, 10, {5, 1, -39}},
                   Case{20, 12, {5, 1, -39}}}) {
        SCOPED_TRACE(c.level);
        Build(c.level);
        GameObject* boss = SpawnedBoss();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->tag, "mold9");
        EXPECT_EQ(boss->transform().localScale(), Vec3(c.scale));
        EXPECT_EQ(boss->transform().localPosition(), Vec3(-2.5f, 0, -43));
        EXPECT_EQ(capsule->center.get(), c.center);
        EXPECT_FLOAT_EQ(capsule->radius.get(), 6);
        EXPECT_FLOAT_EQ(capsule->height.get(), 30);
        // Set from the start here; on an ordinary level it turns true only once the knock-back
        // flight is under way.
        EXPECT_TRUE(fighter->Deathafter);
    }
}

TEST_F(BossRig, LevelsWithoutAFightSpawnNothingAndKeepThePlayersDefaults) {
    // The last digit alone does not decide: 8 has no fight, but 18 has one.
    for (int32_t level : {3, 4, 8, 9, 13, 14, 103, 104, 108, 109, 113, 114}) {
        SCOPED_TRACE(level);
        Build(level);
        EXPECT_EQ(SpawnedBoss(), nullptr);
        // 2 and 1.3 are the player's own values, which start-up must leave alone when there is no
        // boss to fight.
        EXPECT_FLOAT_EQ(player->maxGrow, 2.0f);
        EXPECT_FLOAT_EQ(player->GrowtokillBoss, 1.3f);
        EXPECT_FALSE(fighter->Deathafter);
        EXPECT_FALSE(fighter->End_target->activeSelf());
    }
}

TEST_F(BossRig, ABonusLevelGrowsThePlayerAndSpawnsNoBoss) {
    // Without the bonus flag level 6 has a boss, so the missing boss here comes from the flag
    // alone.
    Build(6, true);
    EXPECT_EQ(SpawnedBoss(), nullptr);
    EXPECT_EQ(player->transform().localScale(), Vec3(2.5f));
    EXPECT_FLOAT_EQ(player->maxGrow, 2.0f);
}

TEST_F(BossRig, StartUpClearsTheDeadFlagAndMeasuresFromTheStartMarker) {
    w = std::make_unique<World>(content.Options());
    Enemy_Boss::isdead(*w) = true;
    Build(1);
    EXPECT_FALSE(Enemy_Boss::isdead(*w));
    EXPECT_FLOAT_EQ(fighter->start, 10);
    // The fight stands on the start marker, so nothing has been flown and the multiplier is at its
    // lowest ordinary value.
    EXPECT_EQ(fighter->ShowScore(), 1);
}

TEST_F(BossRig, TooFewTemplatesLogTheMissingOne) {
    CaptureLogSink log;
    // Nine templates end at index 8, and level 5 asks for index 9.
    Build(5, false, 9);
    EXPECT_EQ(SpawnedBoss(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BossFight: Enemy_Boss.BossMolds[9] is missing"));
    // The fight still runs without a boss: its parameters are skipped.
    fighter->SpdUp = true;
    Run(2);
    // One blow fits into the 2 seconds: it lands at 1 + 0.3 + 0.5 = 1.8 s, and the next would land
    // at 3.6 s.
    EXPECT_FLOAT_EQ(health->currentHealth, 90);
}

// The boss attacks FMtimer after the clock starts, then strikes 0.3 s later (0.7 s once the player has hit
// it) and the blow lands half a second after the strike.
TEST_F(BossRig, AttackTimingWithAndWithoutAPlayerHit) {
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit);
        Build(1);
        // The rig's player has no impulse source of its own; with one added, the test can count
        // the shakes.
        player->gameObject().AddComponent<ImpulseSource>();
        player->PlayerHit = hit;
        fighter->SpdUp = true;
        // Seconds since the clock started: the strike comes at 1.3 and the blow at 1.8 without a
        // hit, at 1.7 and 2.2 with one.
        float strikeAt = 1 + (hit ? 0.7f : 0.3f);
        Run(1.05f);
        // The clock is off while an attack runs and is switched on again when the blow lands, so
        // attacks cannot overlap.
        EXPECT_FALSE(fighter->SpdUp);
        EXPECT_EQ(BossAnim()->GetBool("HitReact"), hit);
        // Stops 0.05 s before the strike; the next run ends 0.05 s after it. The blow is bracketed
        // in the same way, which leaves room for a few frames of rounding.
        Run(strikeAt - 1.05f - 0.05f);
        EXPECT_FALSE(BossAnim()->GetBool("strike"));
        EXPECT_FALSE(BossAnim()->GetBool("HitReact"));
        Run(0.1f);
        EXPECT_TRUE(BossAnim()->GetBool("strike"));
        Run(0.4f);
        EXPECT_FLOAT_EQ(health->currentHealth, 100);
        EXPECT_EQ(ImpulseManager::Of(*w).activeCount(), 0u);
        Run(0.1f);
        EXPECT_FLOAT_EQ(health->currentHealth, 90);
        EXPECT_EQ(ImpulseManager::Of(*w).activeCount(), 1u) << "the blow shakes the camera as it lands";
        EXPECT_FALSE(BossAnim()->GetBool("strike"));
        EXPECT_TRUE(fighter->SpdUp);
        // The timer restarted as the blow landed, so it has counted only the few frames since.
        EXPECT_LT(fighter->timer, 0.05f);
        // And again one interval plus the cycle later.
        Run(1 + (strikeAt - 1) + 0.6f);
        // Without a hit the second blow lands at 3.6 s and this check comes at about 3.75 s; with
        // one, at 4.4 s and 4.55 s.
        EXPECT_FLOAT_EQ(health->currentHealth, 80);
    }
}

TEST_F(BossRig, AWeakPlayerIsKickedDownAndTheBossStopsAttacking) {
    Build(1);
    player->gameObject().AddComponent<ImpulseSource>();
    // Enough for one ordinary blow, which leaves 10; the attack after that takes the knock-down
    // branch.
    health->currentHealth = 20;
    fighter->SpdUp = true;
    Run(1.9f);
    EXPECT_FLOAT_EQ(health->currentHealth, 10);
    EXPECT_FALSE(fighter->Playerdead);
    // The next attack: health 10 at its start is a knock-down.
    Run(1.1f);
    // The first blow landed at 1.8 s, so the next attack begins at 2.8 s, and this check comes at
    // 3.0 s. The kick has started but its damage has not yet arrived.
    EXPECT_TRUE(BossAnim()->GetBool("BossKick"));
    EXPECT_TRUE(fighter->Playerdead);
    EXPECT_FLOAT_EQ(health->currentHealth, 10);
    // The first blow's shake may still be active, so the check below counts one more than this
    // instead of a fixed number.
    const size_t shakes = ImpulseManager::Of(*w).activeCount();
    Run(0.25f);
    EXPECT_FALSE(BossAnim()->GetBool("BossKick"));
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
    EXPECT_EQ(ImpulseManager::Of(*w).activeCount(), shakes + 1) << "the knock-down shakes the camera";
    // Long enough for several more attacks, had the clock been started again.
    Run(5);
    EXPECT_FALSE(fighter->SpdUp);
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
}

TEST_F(BossRig, AnAttackUnderWayWhenTheBossDiesStillCostsTen) {
    Build(1);
    fighter->SpdUp = true;
    Run(1.5f);
    ASSERT_TRUE(BossAnim()->GetBool("strike"));
    // The strike began at 1.3 s and its blow is due at 1.8 s. Below zero the bar reports the
    // death, but the attack already running is not cancelled.
    bar->currentHealth = -1;
    Run(0.5f);
    EXPECT_TRUE(Enemy_Boss::isdead(*w));
    EXPECT_FLOAT_EQ(health->currentHealth, 90);
}

TEST_F(BossRig, TheFinalBlowStopsTheAttacks) {
    Build(1);
    player->bossdead = true;
    fighter->SpdUp = true;
    Run(4);
    // The clock still runs out and is switched off, but no strike follows it.
    EXPECT_FALSE(fighter->SpdUp);
    EXPECT_FALSE(BossAnim()->GetBool("strike"));
    EXPECT_FLOAT_EQ(health->currentHealth, 100);
}

TEST_F(BossRig, TheMultiplierCountsEvery46UnitsOfFlight) {
    Build(1);
    struct Case {
        float flown;
        int32_t multiplier;
    };
    // The multiplier is 1 plus the whole 46s flown, cut toward zero: 45.9 gives 1 + 0 and 92 gives
    // 1 + 2. Cutting instead of rounding down is what keeps -45 at 1, while -46 gives 0. A
    // distance too large for the integer ends at its maximum instead of overflowing.
    for (Case c : {Case{0, 1}, Case{45.9f, 1}, Case{46, 2}, Case{91.9f, 2}, Case{92, 3}, Case{-45, 1},
                   Case{-46, 0}, Case{3e38f, std::numeric_limits<int32_t>::max()}}) {
        SCOPED_TRACE(c.flown);
        fight->transform().SetLocalPosition({0, 0, fighter->start + c.flown});
        EXPECT_EQ(fighter->ShowScore(), c.multiplier);
    }
}

// Level 1 with a player below maxGrow: a flight of 0 s, then the result sequence fills the panel.
TEST_F(BossRig, TheKnockBackFlightEndsInTheResultPanel) {
    Build(1);
    player->GrowScore = 4;
    player->CoinScore = 6;
    bar->currentHealth = -0.5f;
    w->Frame();
    EXPECT_TRUE(Enemy_Boss::isdead(*w));
    // The bar no longer reads below zero once the death is noted, so later code has to ask the
    // dead flag and not the health.
    EXPECT_FLOAT_EQ(bar->currentHealth, 1);
    EXPECT_TRUE(bossCam->activeSelf());
    EXPECT_EQ(bossCam->GetComponent<VirtualCamera>()->follow.get(), fighter->pivot.get());
    EXPECT_FALSE(fighter->TapTapText->activeSelf());
    w->Frame();
    // The body must stop being kinematic for the launch velocity to move it; it becomes kinematic
    // again when the flight ends.
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(BossAnim()->GetBool("startmidair"));
    EXPECT_EQ(body->velocity(), Vec3(0, 1, 30));
    Run(0.1f);
    EXPECT_TRUE(fighter->Deathafter);
    // The trigger is a short pulse: on at launch and off again within a tenth of a second.
    EXPECT_FALSE(BossAnim()->GetBool("startmidair"));
    Run(1.0f);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(fighter->GrowText->text, "4");
    EXPECT_EQ(fighter->CoinTxt->text, "6");
    float flown = fight->transform().localPosition().z - fighter->start;
    EXPECT_GT(flown, 20);
    Run(0.6f);
    int32_t multiplier = fighter->ShowScore();
    // The label first shows the multiplier and is overwritten with the total when the panel opens.
    EXPECT_EQ(fighter->BossStregth->text, std::to_string(multiplier));
    EXPECT_TRUE(fighter->HitFloor);
    EXPECT_TRUE(fighter->Claim->activeSelf());
    // The button is visible well before it can be pressed, because until the total is written the
    // label holds only the multiplier.
    EXPECT_FALSE(claimButton->interactable);
    Run(1.0f);
    EXPECT_FALSE(playerCam->activeSelf());
    EXPECT_TRUE(fighter->camDupli->activeSelf());
    EXPECT_FALSE(fighter->deathCanvas->activeSelf());
    Run(2.1f);
    EXPECT_TRUE(fighter->deathCanvas->activeSelf());
    EXPECT_TRUE(claimButton->interactable);
    // The total is the multiplier times the sum of both scores, here 4 + 6 = 10.
    EXPECT_EQ(fighter->total, multiplier * 10);
    EXPECT_EQ(fighter->Total->text, std::to_string(multiplier * 10));
    EXPECT_EQ(fighter->BossStregth->text, std::to_string(multiplier * 10));
}

TEST_F(BossRig, EveryFifthLevelTheBossDiesByItsAnimationAndPaysFifteenfold) {
    Build(5);
    // The saved level, one less than the level played, chooses the way the boss dies: 4 gives the
    // death animation.
    w->prefs().SetInt(SaveKeys::kLevel, 4);
    player->GrowScore = 3;
    player->CoinScore = 5;
    health->currentHealth = 30;
    bar->currentHealth = -3;
    w->Frame();
    EXPECT_TRUE(Enemy_Boss::isdead(*w));
    EXPECT_FALSE(bossCam->activeSelf());
    EXPECT_TRUE(BossAnim()->GetBool("DragonDeath"));
    EXPECT_TRUE(BossAnim()->GetBool("death"));
    // The player's health is refilled from 30 when the boss dies.
    EXPECT_FLOAT_EQ(health->currentHealth, 100);
    Run(2.05f);
    EXPECT_EQ(fighter->GrowText->text, "3");
    Transform* won = fight->transform().Find("Won");
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->position(), fight->transform().position() - Vec3(0, 2, 0));
    // About 2 s after the death the scores are filled in but the panel is still closed; 3 s later
    // it is open.
    EXPECT_FALSE(fighter->deathCanvas->activeSelf());
    Run(3.0f);
    EXPECT_TRUE(fighter->deathCanvas->activeSelf());
    EXPECT_TRUE(claimButton->interactable);
    // (3 + 5) * 15 = 120. No distance is flown on this path, so the factor is fixed.
    EXPECT_EQ(fighter->total, 120);
    EXPECT_EQ(fighter->BossStregth->text, "120");
    // Saved "Level" 5 takes the flight path instead.
    Build(6);
    // Build made a new world with new saves, so the level has to be stored again.
    w->prefs().SetInt(SaveKeys::kLevel, 5);
    bar->currentHealth = -3;
    w->Frame();
    EXPECT_TRUE(bossCam->activeSelf());
    EXPECT_FALSE(BossAnim()->GetBool("DragonDeath"));
}

TEST_F(BossRig, TheChestSliderFillsAThirdPerKeyAndIsFullFromThree) {
    struct Case {
        int32_t keys;
        float fill;
    };
    for (Case c : {Case{0, 0}, Case{1, 0.3f}, Case{2, 0.6f}, Case{3, 1}, Case{5, 1}}) {
        SCOPED_TRACE(c.keys);
        Build(1);
        // With one key saved the label shows the difference from the keys held: 5 keys read "4"
        // and none reads "-1". The slider goes by the keys held alone.
        w->prefs().SetInt(SaveKeys::kKeys, 1);
        ui->Keys = c.keys;
        // Starts the result sequence directly, with no fight or flight before it.
        fighter->StartSequence(fighter->wait(1));
        Run(1.05f);
        EXPECT_FLOAT_EQ(fighter->ChestSlider->value(), c.fill);
        EXPECT_EQ(fighter->KeyCount->text, std::to_string(c.keys - 1));
    }
}

// Sets up a won panel without playing the fight, with a known value in each save that a claim
// changes, so that paid and unpaid outcomes differ in every one of them.
class BossClaimTest : public BossRig {
protected:
    // Level 2 won with `label` on the panel; the saves in `store` when one is given.
    void Prepare(bool bonus, const std::string& label, std::unique_ptr<Prefs> store = nullptr) {
        Build(2, bonus);
        // Must follow Build, which makes a new world, and come before the writes below, which have
        // to land in the given store.
        if (store) w->SetPrefs(std::move(store));
        Prefs& p = w->prefs();
        p.SetInt(SaveKeys::kCoins, 50);
        p.SetInt(SaveKeys::kLevel, 1);
        p.SetInt(SaveKeys::kBonusLevelCount, 3);
        p.SetInt(SaveKeys::kRestart, 1);
        // Held in the UI only; the saved key count stays at 0 until a claim writes it.
        ui->Keys = 2;
        fighter->BossStregth->text = label;
    }
    // The claim asked for the game scene: this folder has no build list, so the load fails.
    bool ReloadRequested() {
        w->Frame();
        return w->failedSceneLoad().has_value();
    }
};

TEST_F(BossClaimTest, TheDoubleClaimPaysTheLabelTwice) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus);
        CaptureLogSink log;
        Prepare(bonus, "120");
        fighter->LoadSceneClaimCoins();
        Prefs& p = w->prefs();
        // 50 + 2 * 120 = 290.
        EXPECT_EQ(p.GetInt(SaveKeys::kCoins), 290);
        // A bonus level pays coins like any other but does not move the saved level on.
        EXPECT_EQ(p.GetInt(SaveKeys::kLevel), bonus ? 1 : 2);
        EXPECT_EQ(p.GetInt(SaveKeys::kBonusLevelCount), 2);
        EXPECT_EQ(p.GetInt(SaveKeys::kKeys), 2);
        EXPECT_EQ(p.GetInt(SaveKeys::kRestart), 0);
        // The claims log at error level and the test fixes both text and order: the double claim
        // writes one line of its own, then the line that depends on the bonus flag. The plain
        // claim writes only the second.
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  (std::vector<std::string>{"奖励1+120", bonus ? "奖励2+120" : "奖励3+120"}));
        EXPECT_TRUE(ReloadRequested());
    }
}

// Two fingers lifting together on Claim, a rewarded answer delivered twice, the x2 reward and Claim in
// one frame: the panel pays for its first claim only, then and after the reload is asked for.
TEST_F(BossClaimTest, OnlyThePanelsFirstClaimPays) {
    enum Claim { kPlain, kDouble };
    struct Case {
        const char* name;
        std::vector<Claim> claims;
    };
    const Case cases[] = {{"two fingers on Claim", {kPlain, kPlain}},
                          {"the reward answered twice", {kDouble, kDouble, kDouble}},
                          {"the reward, then Claim", {kDouble, kPlain}},
                          {"Claim, then the reward", {kPlain, kDouble}}};
    for (bool bonus : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (bonus ? ", bonus level" : ""));
            Prepare(bonus, "120");
            player->Boss = engine::Ref(fight);
            fighter->Claim->SetActive(true);
            // A locked button would swallow the clicks and the test would pass without reaching
            // the claim.
            claimButton->interactable = true;
            claimButton->AddListener([this] { fighter->OnClaimEvevt(); });
            // One callback taken once and called several times, as when the same answer is
            // delivered again.
            std::function<void()> reward = player->ClaimReward();
            for (Claim k : c.claims) {
                if (k == kPlain) {
                    // The button accepts the second click too, so the refusal to pay twice has to
                    // come from the claim itself.
                    EXPECT_TRUE(claimButton->Click());
                } else {
                    reward();
                }
            }
            EXPECT_TRUE(ReloadRequested());
            // By now the reload has been asked for and has failed, so the old panel still exists
            // and can be pressed again.
            reward();
            claimButton->Click();
            Prefs& p = w->prefs();
            // The first claim alone sets the amount: 50 + 240 after the double one, 50 + 120 after
            // the plain one.
            EXPECT_EQ(p.GetInt(SaveKeys::kCoins), c.claims[0] == kDouble ? 290 : 170);
            EXPECT_EQ(p.GetInt(SaveKeys::kLevel), bonus ? 1 : 2);
            EXPECT_EQ(p.GetInt(SaveKeys::kBonusLevelCount), 2);
            EXPECT_EQ(p.GetInt(SaveKeys::kKeys), 2);
            EXPECT_EQ(p.GetInt(SaveKeys::kRestart), 0);
        }
    }
}

// The claim's saves are one: a process killed at any of its writes keeps all of them or none.
class BossClaimKillTest : public BossClaimTest {
protected:
    BossClaimKillTest() {
        // The process id keeps test runs going on at the same time out of each other's stores.
        dir = std::filesystem::temp_directory_path() / ("gobble-claim-kill-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    ~BossClaimKillTest() override { std::filesystem::remove_all(dir); }

    // Neither 0 nor the usual failure code 1, so an ordinary exit is not mistaken for the planned
    // one.
    static constexpr int kExitCode = 7;
    // The level-2 claim on the store file, the process ended right after its `killAt`-th write (or after
    // the claim when it writes fewer).
    void ClaimAndDie(bool twice, int killAt) {
        // Prepare's own writes come before the hook is set, so the count starts with the claim's
        // first write.
        Prepare(false, "120", Prefs::Open(dir / "prefs.db"));
        int writes = 0;
        w->prefs().SetAfterWrite([&](std::string_view) {
            // Ends the process at once, with no destructors and no clean-up, so the store file
            // stays as the last write left it and the directory is not removed.
            if (++writes == killAt) _exit(kExitCode);
        });
        if (twice) {
            fighter->LoadSceneClaimCoins();
        } else {
            fighter->loadthescene();
        }
        // Reached when the claim makes fewer writes than killAt; the same code lets the parent
        // treat both endings alike.
        _exit(kExitCode);
    }
    std::filesystem::path dir;
};

TEST_F(BossClaimKillTest, AProcessKilledAtAnyWriteOfTheClaimKeepsAllOfItOrNone) {
    for (bool twice : {false, true}) {
        // Five values are compared. If each were written separately, kills 1 to 5 would fall after
        // each of them in turn, and 6 lies past the last.
        for (int killAt = 1; killAt <= 6; ++killAt) {
            SCOPED_TRACE(testing::Message() << (twice ? "double claim" : "claim") << ", killed at write "
                                            << killAt);
            std::filesystem::remove_all(dir);
            // The claim runs in a child process, so the world it changes is lost to this one; only
            // the file carries the result over.
            EXPECT_EXIT(ClaimAndDie(twice, killAt), ::testing::ExitedWithCode(kExitCode), "");
            auto p = Prefs::Open(dir / "prefs.db");
            const std::vector<int32_t> saved = {p->GetInt(SaveKeys::kCoins), p->GetInt(SaveKeys::kLevel),
                                                p->GetInt(SaveKeys::kBonusLevelCount), p->GetInt(SaveKeys::kKeys),
                                                p->GetInt(SaveKeys::kRestart)};
            // Coins, level, bonus count, keys, restart. Keys is 0 because Prepare sets the keys in
            // the UI and not in the store.
            const std::vector<int32_t> before = {50, 1, 3, 0, 1};
            const std::vector<int32_t> after = {twice ? 290 : 170, 2, 2, 2, 0};
            // A mixture fails: 170 coins with the level still at 1 would let the same win be
            // claimed again.
            EXPECT_TRUE(saved == before || saved == after)
                << "Coins " << saved[0] << " Level " << saved[1] << " BonusLevelCount " << saved[2] << " Keys "
                << saved[3] << " Restart " << saved[4];
        }
    }
}

TEST_F(BossClaimTest, ThePlainClaimPaysOnceAfterTheHiddenVideo) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus);
        CaptureLogSink log;
        // A minus sign is part of a valid label, and the pay-out is then subtracted: 50 - 7 = 43.
        Prepare(bonus, "-7");
        // Drops the requests made during start-up, so the last one recorded comes from the claim.
        MineSDKManager::Instance(*w).ClearRequests();
        ASSERT_TRUE(CallOperation(*fighter, "OnClaimEvevt", {}));
        EXPECT_EQ(MineSDKManager::Instance(*w).requests().back(), "ShowHiddenVideo()");
        EXPECT_EQ(w->prefs().GetInt(SaveKeys::kCoins), 43);
        EXPECT_EQ(w->prefs().GetInt(SaveKeys::kLevel), bonus ? 1 : 2);
        EXPECT_EQ(w->prefs().GetInt(SaveKeys::kBonusLevelCount), 2);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{bonus ? "奖励2+-7" : "奖励3+-7"});
        EXPECT_TRUE(ReloadRequested());
    }
}

TEST_F(BossClaimTest, ALabelThatIsNotADecimalPaysNothingAndStays) {
    // Nothing, a trailing letter, a leading space, a fraction, one more than the largest 32-bit
    // integer, a sign with no digits, and hexadecimal. The whole label has to parse, or nothing is
    // paid.
    for (const char* label : {"", "12a", " 12", "1.5", "2147483648", "-", "0x10"}) {
        SCOPED_TRACE(label);
        CaptureLogSink log;
        Prepare(false, label);
        fighter->LoadSceneClaimCoins();
        fighter->loadthescene();
        Prefs& p = w->prefs();
        EXPECT_EQ(p.GetInt(SaveKeys::kCoins), 50);
        EXPECT_EQ(p.GetInt(SaveKeys::kLevel), 1);
        EXPECT_EQ(p.GetInt(SaveKeys::kBonusLevelCount), 3);
        EXPECT_EQ(p.GetInt(SaveKeys::kRestart), 1);
        std::vector<std::string> errors = log.Texts(LogLevel::Error);
        // One error from each call: a refused claim does not use up the panel's single claim, so
        // the second call gets as far as the label too.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0], "BossFight: Enemy_Boss.BossStregth does not hold a pay-out: \"" +
                                 std::string(label) + "\"");
        EXPECT_FALSE(ReloadRequested());
    }
}

TEST_F(BossClaimTest, CoinsAndTheLevelSaturateAtTheInt32Bounds) {
    Prepare(false, "2147483647");
    w->prefs().SetInt(SaveKeys::kLevel, std::numeric_limits<int32_t>::max());
    w->prefs().SetInt(SaveKeys::kBonusLevelCount, std::numeric_limits<int32_t>::min());
    // Each sum would leave the range: 50 plus twice the maximum, the maximum level plus one, and
    // the minimum bonus count minus one. Each stays at its bound instead of wrapping round.
    fighter->LoadSceneClaimCoins();
    EXPECT_EQ(w->prefs().GetInt(SaveKeys::kCoins), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(w->prefs().GetInt(SaveKeys::kLevel), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(w->prefs().GetInt(SaveKeys::kBonusLevelCount), std::numeric_limits<int32_t>::min());
}

TEST_F(BossRig, TheResultTotalSaturates) {
    Build(1);
    player->GrowScore = std::numeric_limits<int32_t>::max();
    player->CoinScore = std::numeric_limits<int32_t>::max();
    fighter->StartSequence(fighter->wait(1));
    Run(4.6f);
    // The two scores already overflow when added, before any multiplier, so the sum has to be
    // limited as well as the product.
    EXPECT_EQ(fighter->total, std::numeric_limits<int32_t>::max());
}

TEST_F(BossRig, AWallPieceEnteringTheFightIsRemoved) {
    Build(1);
    GameObject& piece = w->CreateObject("Piece");
    piece.tag = "wall";
    piece.AddComponent<BoxCollider>()->isTrigger = true;
    // Called directly, without moving the piece into the fight; the frame after it lets the
    // removal take effect.
    fighter->OnTriggerEnter(*piece.GetComponent<BoxCollider>());
    w->Frame();
    EXPECT_EQ(w->Find("Piece"), nullptr);
}

TEST_F(BossRig, ResetBossSwitchesTheCamerasByLevel) {
    struct Case {
        int32_t level;
        bool bossCamOn, endWallsOn;
    };
    // Exactly one of the two cameras stays on. The walls do not follow the cameras: level 5 keeps
    // them with the boss camera, 6 and 7 switch them off, and 8 and 9 keep them with the wall
    // camera.
    for (Case c : {Case{5, true, true}, Case{6, true, false}, Case{7, true, false}, Case{8, false, true},
                   Case{9, false, true}}) {
        SCOPED_TRACE(c.level);
        Build(c.level);
        GameObject& wallCam = w->CreateObject("WallCam");
        // The names differ from the tags and nothing refers to these objects, so ResetBoss can
        // find them only by tag. All three start switched on.
        wallCam.tag = "CamChangeWall";
        GameObject& bossView = w->CreateObject("BossView");
        bossView.tag = "CamChangeBoss";
        GameObject& walls = w->CreateObject("EndWalls");
        walls.tag = "EndWalls";
        ASSERT_TRUE(CallOperation(*fighter, "ResetBoss", {}));
        EXPECT_EQ(bossView.activeSelf(), c.bossCamOn);
        EXPECT_EQ(wallCam.activeSelf(), !c.bossCamOn);
        EXPECT_EQ(walls.activeSelf(), c.endWallsOn);
    }
}

}  // namespace
