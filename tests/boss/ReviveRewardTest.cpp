// The revive and reward hooks on the player: the rewarded video asked for, the revive at the revive
// point with its protection, the boss kill, the double claim, and the actions whose target is gone.
#include "boss/BossRig.h"
#include "flow/ReviveOffer.h"
#include "platform/scene/Reflection.h"

using namespace engine;
using bosstest::BossRig;

namespace {

// Adds to the boss fight scene a player killed by an obstacle. Build has to come before
// KillPlayer, which uses the world, player and fight objects. The obstacle is kept as a member so
// that a test can strike the player with it again after a revive.
class ReviveRig : public BossRig {
protected:
    // A player who hit an obstacle: dead, the body frozen, on the death screen.
    void KillPlayer() {
        player->Bruiseranim = engine::Ref(playerAnim);
        player->playerRigidbody = engine::Ref(player->gameObject().GetComponent<RigidBody>());
        player->scoreUI = engine::Ref(ui);
        // The length of the protection in seconds; the waits in the granted revive test are chosen
        // around this 2.
        player->SupermanTime = 2;
        player->Boss = engine::Ref(fight);
        player->castlHealth = engine::Ref(bar);
        // The obstacle needs no collider, because HitObstacle delivers the contact itself. Keep
        // the tag's spelling as it stands, since it is matched as text.
        obstacle = &w->CreateObject("Spikes");
        obstacle->tag = "Obstracle";
        HitObstacle();
        ASSERT_TRUE(player->playerdead);
        Run(1.1f);
        // Both flags are raised by hand so that a revive has something to clear; otherwise finding
        // them false afterwards would prove nothing.
        playerAnim->SetBool("FallDown", true);
        playerAnim->SetBool("wallhit", true);
    }
    // Calls the collision handler directly instead of going through the physics, so its effect on
    // playerdead can be checked at once, without running a frame.
    void HitObstacle() {
        Collision hit;
        hit.gameObject = obstacle;
        player->OnCollisionEnter(hit);
    }
    GameObject* obstacle = nullptr;
};

TEST_F(ReviveRig, ADeclinedAdvertLeavesThePlayerDead) {
    Build(3);
    KillPlayer();
    MineSDKManager::Instance(*w).ClearRequests();
    // This call just asks for the video. The revive itself sits in the function that ReviveReward
    // returns, and never calling that function is what stands for a declined advert.
    ASSERT_TRUE(CallOperation(*player, "WatchAdCallback", {}));
    EXPECT_EQ(MineSDKManager::Instance(*w).requests(), std::deque<std::string>{"ShowReward()"});
    // Far longer than the third of a second or so that a granted revive takes, so one started by
    // the request alone would have shown by now.
    Run(2);
    EXPECT_TRUE(player->playerdead);
    EXPECT_TRUE(playerAnim->GetBool("death"));
    EXPECT_TRUE(player->playerRigidbody->isKinematic);
}

TEST_F(ReviveRig, AGrantedRevivePutsThePlayerBackProtectedForSupermanTime) {
    Build(3);
    KillPlayer();
    // The first call fetches the reward function and the second pair of parentheses runs it, as a
    // watched video would. The revive is delayed: the player is still dead after 0.25 seconds and
    // alive by 0.35.
    player->ReviveReward()();
    EXPECT_TRUE(player->playerdead);
    Run(0.25f);
    EXPECT_TRUE(player->playerdead);
    Run(0.1f);
    EXPECT_FALSE(player->playerdead);
    EXPECT_TRUE(player->gamestarted);
    // The body falls freely again from the revive point.
    Vec3 offset = player->transform().position() - revivePoint->transform().position();
    EXPECT_FLOAT_EQ(offset.x, 0);
    EXPECT_FLOAT_EQ(offset.z, 0);
    // Height gets a tolerance because the body is already falling again, for at most the 0.1
    // seconds since the last check; at 9.81 that is about 0.05. Nothing moves it sideways, so x
    // and z must match.
    EXPECT_NEAR(offset.y, 0, 0.1f);
    EXPECT_FALSE(player->playerRigidbody->isKinematic);
    EXPECT_FALSE(playerAnim->GetBool("death"));
    EXPECT_FALSE(playerAnim->GetBool("FallDown"));
    EXPECT_FALSE(playerAnim->GetBool("wallhit"));
    // The protection comes without the superman pose.
    EXPECT_TRUE(player->SuperManEffect);
    EXPECT_FALSE(playerAnim->GetBool("Superman"));

    // The revive came between 0.25 and 0.35 seconds after the reward, so this hit lands 1.8 to 1.9
    // seconds into the protection, just inside its 2. The further 0.3 seconds bring it to at least
    // 2.1, and the next hit kills.
    Run(1.8f);
    HitObstacle();
    EXPECT_FALSE(player->playerdead);
    Run(0.3f);
    EXPECT_FALSE(player->SuperManEffect);
    HitObstacle();
    EXPECT_TRUE(player->playerdead);
}

TEST_F(ReviveRig, TheAdvertPaidBossKillLeavesTheBossOneTapFromDeath) {
    Build(1);
    KillPlayer();
    // Set by hand to stand for a player the boss has knocked down; the kill has to clear it again.
    fighter->Playerdead = true;
    ASSERT_TRUE(CallOperation(*player, "BossKill_Ad", {}));
    Run(3.4f);
    EXPECT_FALSE(fighter->Playerdead);
    // A plain CastleHBar() blow takes 5, so from 2 a single one leads to -3, below the zero at
    // which the boss dies.
    EXPECT_FLOAT_EQ(bar->currentHealth, 2);
    EXPECT_FALSE(fighter->SpdUp);
}

TEST_F(ReviveRig, ARevivedPlayerHasAFullBarAndStaysAlive) {
    Build(3);
    KillPlayer();
    // Worn down in the fight before dying.
    health->currentHealth = 0;
    player->ReviveReward()();
    Run(0.35f);
    ASSERT_FALSE(player->playerdead);
    EXPECT_FLOAT_EQ(health->currentHealth, health->MaxHealth);
    // The extra second gives the bar's own updates time to act: if the revive left the health at
    // 0, they would kill the player again here.
    Run(1);
    EXPECT_FALSE(player->playerdead) << "the empty bar killed the revived player again";
}

TEST_F(ReviveRig, TheFightReviveIsPaidByAVideoAndRunsOnlyWhileTheBossHasThePlayerDown) {
    Build(1);
    KillPlayer();
    MineSDKManager::Instance(*w).ClearRequests();
    ASSERT_TRUE(CallOperation(*player, "BossKillAdCallback", {}));
    EXPECT_EQ(MineSDKManager::Instance(*w).requests(), std::deque<std::string>{"ShowReward()"});
    Run(1);
    EXPECT_TRUE(player->playerdead) << "nothing happens before the reward";

    // Killed by the obstacle, not by the boss: a late reward is dropped.
    {
        // The sink is confined to this block so that it captures the log of the dropped reward and
        // nothing from the runs after it.
        CaptureLogSink log;
        player->FightReviveReward()();
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"Reward dropped: the boss has not knocked the player down"});
    }
    // The same wait as for the accepted reward below, so a revive wrongly started by the dropped
    // one would have finished by now.
    Run(3.4f);
    EXPECT_TRUE(player->playerdead);

    // With the boss's flag set, the same reward is accepted. The empty health bar shows that this
    // path refills the player too, besides leaving the boss at 2.
    fighter->Playerdead = true;
    health->currentHealth = 0;
    player->FightReviveReward()();
    Run(3.4f);
    EXPECT_FALSE(player->playerdead);
    EXPECT_FALSE(fighter->Playerdead);
    EXPECT_FLOAT_EQ(bar->currentHealth, 2);
    EXPECT_FLOAT_EQ(health->currentHealth, health->MaxHealth);
}

TEST_F(ReviveRig, TheFailurePanelOffersTheFightReviveOnlyToAPlayerTheBossKnockedDown) {
    Build(1);
    player->Boss = engine::Ref(fight);
    GameObject* panel = Panel("dead");
    GameObject* revive = Panel("Revive");
    GameObject* fightRevive = Panel("FightRevive");
    // The panel is closed before the offer is added and wired, because the choice between the two
    // buttons is made when the panel opens.
    panel->SetActive(false);
    auto* offer = panel->AddComponent<ReviveOffer>();
    offer->Revive = engine::Ref(revive);
    offer->FightRevive = engine::Ref(fightRevive);
    // Going back to false after true checks that a reopened panel decides anew and does not keep
    // the previous choice. No frame runs in between, so the buttons must be right as soon as
    // SetActive returns.
    for (bool knockedDown : {false, true, false}) {
        fighter->Playerdead = knockedDown;
        panel->SetActive(true);
        EXPECT_EQ(revive->activeSelf(), !knockedDown) << "knocked down " << knockedDown;
        EXPECT_EQ(fightRevive->activeSelf(), knockedDown) << "knocked down " << knockedDown;
        panel->SetActive(false);
    }
}

TEST_F(ReviveRig, TheDoubleClaimRewardPaysTheShownTotalTwice) {
    Build(1);
    player->Boss = engine::Ref(fight);
    w->prefs().SetInt(SaveKeys::kCoins, 10);
    // The payout is taken from this displayed text, not from a number field: twice 120 on top of
    // the 10 saved coins makes 250.
    fighter->BossStregth->text = "120";
    MineSDKManager::Instance(*w).ClearRequests();
    ASSERT_TRUE(CallOperation(*player, "Claim2X", {}));
    EXPECT_EQ(MineSDKManager::Instance(*w).requests(), std::deque<std::string>{"ShowReward()"});
    // Asking for the video pays nothing yet; the coins change when the reward function runs.
    EXPECT_EQ(w->prefs().GetInt(SaveKeys::kCoins), 10);
    player->ClaimReward()();
    EXPECT_EQ(w->prefs().GetInt(SaveKeys::kCoins), 250);
}

TEST_F(ReviveRig, ARewardWhoseTargetIsGoneIsDroppedWithAnErrorLine) {
    Build(1);
    player->Boss = engine::Ref(fight);
    w->prefs().SetInt(SaveKeys::kCoins, 10);
    fighter->BossStregth->text = "120";
    // Both functions are fetched while their targets exist and called after those are destroyed,
    // as when a video ends after the scene has changed. They must notice the loss themselves
    // instead of reaching into a destroyed object.
    std::function<void()> claim = player->ClaimReward();
    std::function<void()> revive = player->ReviveReward();
    w->Destroy(fight);
    w->Destroy(&player->gameObject());
    w->Frame();
    CaptureLogSink log;
    claim();
    revive();
    EXPECT_EQ(w->prefs().GetInt(SaveKeys::kCoins), 10);
    // The lines follow the order of the calls. The claim reports the missing boss fighter although
    // the player is gone as well, and the coins stay at 10.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Reward dropped: its boss fighter is gone",
                                        "Reward dropped: its player is gone"}));
}

}  // namespace
