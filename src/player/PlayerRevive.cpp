// The revive and reward hooks: a rewarded video revives the player at the revive point or pays the
// level's total twice.
#include "platform/core/Log.h"
#include "player/PHealth.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"
#include "player/RunFight.h"
#include "player/RunScreens.h"
#include "sdk/MineSDKManager.h"

namespace {
constexpr float kReviveDelay = 0.3f;
constexpr size_t kRevivePoint = 1;

// A reward action on the player that asked for it, dropped with an error line if the player is gone
// by the time the reward comes.
std::function<void()> OnPlayer(PlayerController& asker, void (*action)(PlayerController&)) {
    return [self = engine::Ref<PlayerController>(&asker), action] {
        PlayerController* player = self.get();
        if (!player) {
            engine::Log::Error("Reward dropped: its player is gone");
            return;
        }
        action(*player);
    };
}
}  // namespace

std::function<void()> PlayerController::ReviveReward() {
    return OnPlayer(*this, [](PlayerController& player) { player.WatchAd(); });
}

std::function<void()> PlayerController::FightReviveReward() {
    return OnPlayer(*this, [](PlayerController& player) {
        // A reward that arrives after the fight has moved on (the boss beaten meanwhile) would start the
        // fight's revive with no fight to return to.
        if (!player.BeatenInTheFight()) {
            engine::Log::Warning("Reward dropped: the boss has not knocked the player down");
            return;
        }
        player.BossKill_Ad();
    });
}

std::function<void()> PlayerController::ClaimReward() {
    // The fight the runner faces pays: the ordinary boss, or the ragdoll boss on the levels that have one.
    return [fight = Boss] {
        if (RunFighter* fighter = FacedFighterOn(fight.get())) {
            fighter->LoadSceneClaimCoins();
        } else {
            engine::Log::Error("Reward dropped: its boss fighter is gone");
        }
    };
}

void PlayerController::WatchAdCallback() {
    MineSDKManager::Instance(world()).ShowReward(ReviveReward());
}

void PlayerController::WatchAd() {
    if (scoreUI) scoreUI->EnterUIState(UIState::empty);
    // The method is named by a string, so renaming RespwanDead means changing this text as well.
    Invoke("RespwanDead", kReviveDelay);
}

void PlayerController::RespwanDead() {
    if (vcam2) vcam2->SetPriority(0);
    if (vcam1) {
        vcam1->follow = engine::Ref(&gameObject());
        vcam1->lookAt = engine::Ref(&gameObject());
    }
    engine::GameObject* point =
        SpawnLevelPoints.size() > kRevivePoint ? SpawnLevelPoints[kRevivePoint].get() : nullptr;
    if (!point)
        engine::Log::Error(gameObject().name + ": PlayerController.SpawnLevelPoints has no revive point");
    if (point) transform().SetPosition(point->transform().position());
    // Protected from deadly obstacles and shrinking for SupermanTime, without the superman pose.
    SuperManEffect = true;
    SM_Timer = 0;
    if (Bruiseranim) {
        Bruiseranim->SetBool(PlayerAnim::kFallDown, false);
        Bruiseranim->SetBool(PlayerAnim::kWallhit, false);
    }
    if (point) transform().SetPosition(point->transform().position());
    // With the bar still empty the health check would kill the revived runner again in the next frame.
    if (Health) Health->SetMaxHealth();
    if (playerRigidbody) playerRigidbody->isKinematic = false;
    playerdead = false;
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kDeath, false);
    gamestarted = true;
    if (scoreUI) scoreUI->EnterUIState(UIState::play);
}

void PlayerController::BossKillAdCallback() {
    MineSDKManager::Instance(world()).ShowReward(FightReviveReward());
}

void PlayerController::BossKill_Ad() {
    StartSequence(KilltheBoss());
}

void PlayerController::Claim2X() {
    MineSDKManager::Instance(world()).ShowReward(ClaimReward());
}
