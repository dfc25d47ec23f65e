#include "boss/CHealth.h"

#include "boss/Enemy_Boss.h"
#include "economy/SaveKeys.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Log.h"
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

void CHealth::Update() {
    if (engine::Slider* s = thishealth.get()) s->SetValue(currentHealth);
    // Exactly 0 still stands.
    if (!(currentHealth < 0)) return;
    Enemy_Boss* fighter = Boss.get();
    if (fighter) fighter->SpdUp = false;
    Enemy_Boss::isdead(world()) = true;
    int64_t levelPlayed = int64_t{world().prefs().GetInt(SaveKeys::kLevel)} + 1;
    // A period of 0 makes no level a death-animation level; a bar without a fighter to play the death
    // animation (the ragdoll boss's) always takes the knock-out.
    bool deathAnim = fighter && BossLevelNumber != 0 && levelPlayed % BossLevelNumber == 0;
    if (!deathAnim) {
        engine::Transform* hips = transform().Find("BOSS/Root/Hips");
        if (engine::GameObject* cam = BossCam.get()) {
            if (auto* vcam = cam->GetComponent<engine::VirtualCamera>(); vcam && hips) {
                vcam->follow = engine::Ref(&hips->gameObject());
                vcam->lookAt = engine::Ref(&hips->gameObject());
            }
            cam->SetActive(true);
        }
        // The flight passes the castle and whatever stands beside the track: what comes between the boss
        // camera and the boss fades as it does in front of the runner.
        if (hips) engine::CameraBrain::Of(world()).KeepInSight(hips->gameObject());
        if (fighter) fighter->Death();
    } else if (fighter) {
        StartSequence(fighter->BossDeathAnim());
    }
    currentHealth = 1;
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
    // From 100, twenty of these leave exactly 0 and the twenty-first brings the death.
    currentHealth -= 5;
}
