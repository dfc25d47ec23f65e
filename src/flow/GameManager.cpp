#include "flow/GameManager.h"

#include "platform/scene/Reflection.h"

#include <string>

#include "economy/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

GOBBLE_REGISTER(GameManager) {
    GOBBLE_FIELD(level);
    GOBBLE_FIELD(currentLevel);
    GOBBLE_FIELD(Keys);
    GOBBLE_FIELD(VibrationControlButton);
    GOBBLE_FIELD(VibrationOnSprite);
    GOBBLE_FIELD(VibrationOffSprite);
    GOBBLE_FIELD(x);
    GOBBLE_OP(SoundControl);
}

void GameManager::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    const engine::Prefs& prefs = world().prefs();
    currentLevel = prefs.GetInt(SaveKeys::kLevel);
    engine::Log::Error("currentLevel:" + std::to_string(currentLevel));
    Keys = SaveKeys::HeldKeys(prefs.GetInt(SaveKeys::kKeys));
    ShowSprite(prefs.GetInt(SaveKeys::kVibrator) != 0);
}

void GameManager::Update() {
    x = static_cast<float>(world().prefs().GetInt(SaveKeys::kVibrator));
}

void GameManager::SoundControl() {
    engine::Prefs& prefs = world().prefs();
    const bool off = prefs.GetInt(SaveKeys::kVibrator) != 0;
    prefs.SetInt(SaveKeys::kVibrator, off ? 0 : 1);
    ShowSprite(!off);
}

void GameManager::ShowSprite(bool vibrationOff) {
    if (engine::Image* image = VibrationControlButton.get())
        image->sprite = vibrationOff ? VibrationOffSprite : VibrationOnSprite;
}
