// The attack cycle and the win pose both boss fighters share: the boss strikes the player at the
// fighter's interval, knocks a weakened player down, and poses when it has won.
#pragma once

#include <string_view>

#include "boss/BossNames.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "player/PHealth.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"
#include "player/RunFeedback.h"

namespace bossattack {

namespace anim = ::BossAnim;

// At this player health or less the next attack is the knock-down.
inline constexpr float kBossBlowHealth = 10;

// The boss animator is missing on levels whose layout has no boss: its parameters are then skipped.
template <class Fighter>
void SetBossBool(Fighter& f, std::string_view name, bool value) {
    if (engine::Animator* a = f.Banim.get()) a->SetBool(name, value);
}

template <class Fighter>
PlayerController* Runner(const Fighter& f) {
    return f.player ? f.player->template GetComponent<PlayerController>() : nullptr;
}

template <class Fighter>
PHealth* RunnerHealth(const Fighter& f) {
    return f.player ? f.player->template GetComponent<PHealth>() : nullptr;
}

// One attack: the knock-down of a weakened player, or a strike (later when the player has just hit the
// boss) whose blow lands half a second on, a frame later once the boss is dead. `dead` is the fighter's
// own boss-dead flag.
template <class Fighter>
engine::Sequence Fight(Fighter& f, bool& (*dead)(engine::World&)) {
    f.SpdUp = false;
    if (PlayerController* runner = Runner(f); runner && runner->bossdead) co_return;
    if (PHealth* health = RunnerHealth(f); health && health->currentHealth <= kBossBlowHealth) {
        SetBossBool(f, anim::kBossKick, true);
        f.Playerdead = true;
        co_await engine::WaitSeconds{0.2f};
        SetBossBool(f, anim::kBossKick, false);
        if (PHealth* h = RunnerHealth(f)) h->PHealthbar();
        runfeedback::ShakeCamera(f.world(), runfeedback::kBossBlowShake);
        co_await engine::WaitSeconds{0.2f};
        co_return;
    }
    if (PlayerController* runner = Runner(f); runner && runner->PlayerHit) {
        SetBossBool(f, anim::kHitReact, true);
        co_await engine::WaitSeconds{0.3f};
        SetBossBool(f, anim::kHitReact, false);
        co_await engine::WaitSeconds{0.1f};
        co_await engine::WaitSeconds{0.3f};
    } else {
        co_await engine::WaitSeconds{0.3f};
    }
    SetBossBool(f, anim::kStrike, true);
    co_await engine::WaitSeconds{0.5f};
    if (dead(f.world())) co_await engine::WaitFrame{};
    if (PHealth* h = RunnerHealth(f)) h->PHealthbar();
    // The blow lands: the camera feels it.
    runfeedback::ShakeCamera(f.world(), runfeedback::kBossBlowShake);
    SetBossBool(f, anim::kStrike, false);
    f.SpdUp = true;
    f.timer = 0;
}

// The player falls, the boss stops kicking and strikes its win pose.
template <class Fighter>
engine::Sequence Bosswon(Fighter& f) {
    if (f.player) {
        if (auto* a = f.player->template GetComponentInChildren<engine::Animator>())
            a->SetBool(PlayerAnim::kDeath, true);
    }
    co_await engine::WaitSeconds{0.2f};
    SetBossBool(f, anim::kBossKick, false);
    co_await engine::WaitSeconds{0.2f};
    SetBossBool(f, anim::kBossWin, true);
    f.SpdUp = false;
}

}  // namespace bossattack
