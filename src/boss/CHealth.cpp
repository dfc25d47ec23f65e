#include "boss/CHealth.h"

#include "boss/Enemy_Boss.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"

GOBBLE_REGISTER(CHealth) {
    type.Field("thishealth", &CHealth::thishealth)
        .Field("MaxHealth", &CHealth::MaxHealth)
        .Field("currentHealth", &CHealth::currentHealth)
        .Field("PlayerCam", &CHealth::PlayerCam)
        .Field("BossCam", &CHealth::BossCam)
        .Field("Boss", &CHealth::Boss)
        .Field("BossLevelNumber", &CHealth::BossLevelNumber)
        .Op("SetMaxHealth", &CHealth::SetMaxHealth);
}

void CHealth::Start() {
    if (engine::Slider* s = thishealth.get()) s->SetMaxValue(MaxHealth);
    currentHealth = MaxHealth;
}

void CHealth::SetMaxHealth() {
    currentHealth = MaxHealth;
}
