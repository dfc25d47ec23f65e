/*
 * Runs the menu's vibration toggle and keeps copies of the saved level and keys. Level and keys
 * are read only at the first enabling, while the toggle's picture is set again at each one.
 */
#include "flow/GameManager.h"

#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"

#include <string>

#include "audio/SoundSettings.h"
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
    const engine::Prefs& prefs = world().prefs();
    // Every showing: the settings screen's vibration toggle may have changed it meanwhile.
    ShowSprite(!sound_settings::VibrationOn(prefs));
    // Later showings stop here, so `currentLevel` and `Keys` keep their first values.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    currentLevel = prefs.GetInt(SaveKeys::kLevel);
    engine::Log::Error("currentLevel:" + std::to_string(currentLevel));
    Keys = SaveKeys::HeldKeys(prefs.GetInt(SaveKeys::kKeys));
}

void GameManager::Update() {
    x = static_cast<float>(world().prefs().GetInt(SaveKeys::kVibrator));
}

void GameManager::SoundControl() {
    engine::Prefs& prefs = world().prefs();
    // `off` is the state before the press, and so also the new "on" value: with vibration on it is
    // false, which saves vibration as off and shows the off picture.
    const bool off = !sound_settings::VibrationOn(prefs);
    sound_settings::SetVibration(prefs, off);
    ShowSprite(!off);
}

void GameManager::ShowSprite(bool vibrationOff) {
    if (engine::Image* image = VibrationControlButton.get())
        image->sprite = vibrationOff ? VibrationOffSprite : VibrationOnSprite;
}
