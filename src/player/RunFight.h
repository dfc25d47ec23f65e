// The boss fight as the runner drives it: the boss's health bar that its blows and shots lower, the gun
// fight that shows its shots, and the fighter whose attack clock, knock-down flag, result panel and claim
// the runner's sequences and rewards reach. The fight (CHealth, GunFight and both boss fighters) stands
// above the runner and implements these; the runner reaches the fight through nothing else.
#pragma once

#include <cstdint>

#include "platform/core/World.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

// The boss's health bar (CHealth).
class FightBar : public engine::Component {
public:
    // The bar's health (`currentHealth`); may go below 0.
    virtual float& health() = 0;
    // Every this many levels the boss dies by its death animation instead of the flight
    // (`BossLevelNumber`).
    virtual int32_t deathEvery() const = 0;
    // One heavy blow: the bar drops by 20 - min.
    virtual void CastleHBar(int32_t min) = 0;
    // One light blow or gun shot: the bar drops by 5.
    virtual void CastleHBar() = 0;
};

// The gun fight's show of a shot (GunFight).
class FightShots : public engine::Component {
public:
    virtual void ShotFired() = 0;
    virtual void ShotLanded(bool onBoss) = 0;
};

// The widgets of a fighter's result panel; any may be null.
struct FightResultPanel {
    engine::Text* grow = nullptr;
    engine::Text* coins = nullptr;
    engine::Slider* chest = nullptr;
    engine::Text* keys = nullptr;
    engine::GameObject* claim = nullptr;
    engine::GameObject* deathCanvas = nullptr;
    engine::Text* total = nullptr;
    engine::Text* bossStrength = nullptr;
    engine::GameObject* camDupli = nullptr;
};

// A boss fighter (the ordinary boss Enemy_Boss, or the ragdoll boss Bmoveup).
class RunFighter : public engine::Component {
public:
    // Kept by the world across scene loads.
    struct Shared {
        bool ordinaryBossDead = false;
    };
    // The ordinary boss is dead (Enemy_Boss::isdead): shared by the whole game, kept across scene loads,
    // cleared by the next boss start-up.
    static bool& ordinaryBossDead(engine::World& w) { return w.Statics<Shared>().ordinaryBossDead; }

    // The boss has knocked the runner down: taps do no damage while it is set (the fighter's `Playerdead`).
    virtual bool& playerDown() = 0;
    // The attack clock is running (the fighter's `SpdUp`).
    virtual bool& attackClock() = 0;
    // True for the ordinary boss, whose result panel the runner's wall run and hammer ending fill too.
    virtual bool takesRunnerEndings() const = 0;
    virtual FightResultPanel resultPanel() = 0;
    // The result panel's claim, paid by its rewarded video: coins, saves and the reload.
    virtual void LoadSceneClaimCoins() = 0;
};

// The ordinary boss among the fighters on `fight`, whose result panel the runner's endings fill; null
// when it has none.
inline RunFighter* OrdinaryFighterOn(const engine::GameObject* fight) {
    if (!fight) return nullptr;
    for (RunFighter* f : fight->GetComponents<RunFighter>()) {
        if (f->takesRunnerEndings()) return f;
    }
    return nullptr;
}

// The fighter the runner faces on `fight`: the ordinary boss, else the ragdoll boss on the levels that
// have one; null when there is none.
inline RunFighter* FacedFighterOn(const engine::GameObject* fight) {
    if (RunFighter* ordinary = OrdinaryFighterOn(fight)) return ordinary;
    return fight ? fight->GetComponent<RunFighter>() : nullptr;
}
