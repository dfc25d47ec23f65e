#include "boss/CHealth.h"

#include "boss/Enemy_Boss.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"
#include "sdk/MineSDKManager.h"

GOBBLE_REGISTER(CHealth) {
    GOBBLE_FIELD(thishealth);
    GOBBLE_FIELD(MaxHealth);
    GOBBLE_FIELD(currentHealth);
    GOBBLE_FIELD(PlayerCam);
    GOBBLE_FIELD(BossCam);
    GOBBLE_FIELD(Boss);
    GOBBLE_FIELD(BossLevelNumber);
    GOBBLE_OP(SetMaxHealth);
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
