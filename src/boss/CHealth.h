// The boss's health bar, beside the boss fighter on the boss-fight object. The player's taps and gun
// shots lower it; when it runs out it starts the boss's death.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "player/RunFight.h"

namespace engine {
class Slider;
}
class Enemy_Boss;

class CHealth : public FightBar {
public:
    engine::Ref<engine::Slider> thishealth;
    float MaxHealth = 100;
    // May go below 0.
    float currentHealth = 100;
    // The player camera; the boss fighter switches it off for the result view.
    engine::Ref<engine::GameObject> PlayerCam;
    // Carries the virtual camera that follows the dead boss.
    engine::Ref<engine::GameObject> BossCam;
    engine::Ref<Enemy_Boss> Boss;
    // Every this many levels the boss dies by its death animation instead of the flight.
    int32_t BossLevelNumber = 5;

    // Fills the bar.
    void Start() override;
    // The bar shows the health; below 0 the boss dies.
    void Update() override;
    void SetMaxHealth();
    // One heavy blow: a success pulse, then the bar drops by 20 - min.
    void CastleHBar(int32_t min) override;
    // One light blow or gun shot: a success pulse, then the bar drops by 5.
    void CastleHBar() override;

    float& health() override { return currentHealth; }
    int32_t deathEvery() const override { return BossLevelNumber; }
};
