// The player's health bar, on the player runner's object. The boss's attacks lower it; the runner dies
// when it falls below 1.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Slider;
}

class PHealth : public engine::Component {
public:
    engine::Ref<engine::Slider> thishealth;
    float MaxHealth = 100;
    float currentHealth = 100;

    // Fills the bar.
    void Start() override;
    // The bar shows the current health.
    void Update() override;
    void SetMaxHealth();
    // One boss attack: 10 off.
    void PHealthbar();
};
