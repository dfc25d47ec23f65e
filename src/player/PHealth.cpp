/*
 * Holds a health number and copies it to a slider each frame; blows lower just the number, so
 * nothing here reacts at zero. The slider's maximum is set once, in Start, from MaxHealth.
 */
#include "player/PHealth.h"

#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"

GOBBLE_REGISTER(PHealth) {
    GOBBLE_FIELD(thishealth);
    GOBBLE_FIELD(MaxHealth);
    GOBBLE_FIELD(currentHealth);
    GOBBLE_OP(SetMaxHealth);
    GOBBLE_OP(PHealthbar);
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

void PHealth::PHealthbar() {
    currentHealth -= kBossBlow;
}
