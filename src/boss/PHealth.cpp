/*
 * Keeps a health value that is filled from MaxHealth at start, lowered by 10 a blow and copied to
 * a slider each frame.
 */
#include "boss/PHealth.h"

#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"

GOBBLE_REGISTER(PHealth) {
    type.Field("thishealth", &PHealth::thishealth)
        .Field("MaxHealth", &PHealth::MaxHealth)
        .Field("currentHealth", &PHealth::currentHealth)
        .Op("SetMaxHealth", &PHealth::SetMaxHealth)
        .Op("PHealthbar", &PHealth::PHealthbar);
}

namespace {
constexpr float kBossBlow = 10;
}

void PHealth::Start() {
    if (engine::Slider* s = thishealth.get()) s->SetMaxValue(MaxHealth);
    currentHealth = MaxHealth;
}

void PHealth::Update() {
    if (engine::Slider* s = thishealth.get()) s->SetValue(currentHealth);
}

void PHealth::SetMaxHealth() {
    currentHealth = MaxHealth;
}

// There is no floor: 5 becomes -5, and the slider gets the new value at the next Update.
void PHealth::PHealthbar() {
    currentHealth -= kBossBlow;
}
