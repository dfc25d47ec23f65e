#include "boss/CHealth.h"

#include "boss/Enemy_Boss.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"
#include "sdk/MineSDKManager.h"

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

void CHealth::CastleHBar(int32_t min) {
    MineSDKManager::Instance(world()).Shock(HapticTypes::Success);
    // Widened so that no blow strength can overflow the difference.
    currentHealth -= static_cast<float>(int64_t{20} - min);
}

void CHealth::CastleHBar() {
    MineSDKManager::Instance(world()).Shock(HapticTypes::Success);
    currentHealth -= 5;
}
