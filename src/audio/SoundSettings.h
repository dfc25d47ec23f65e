// The player's three on/off sound settings as the saved game keeps them. Each is an int that reads 0 on
// a fresh install, and 0 means on: "Music" 1 mutes the music, "SFX" 1 mutes the effects. Vibration has
// two keys, the menu's "Vibrator" and the settings' "Vib"; both toggles write both, and the device
// vibrates only while both say on, so the two toggles never show different states.
#pragma once

#include <string_view>

#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"

namespace sound_settings {

inline bool On(const engine::Prefs& prefs, std::string_view key) {
    return prefs.GetInt(key, 0) == 0;
}

inline bool VibrationOn(const engine::Prefs& prefs) {
    return On(prefs, SaveKeys::kVibrator) && On(prefs, SaveKeys::kVib);
}

inline void SetVibration(engine::Prefs& prefs, bool on) {
    prefs.SetInt(SaveKeys::kVibrator, on ? 0 : 1);
    prefs.SetInt(SaveKeys::kVib, on ? 0 : 1);
}

}  // namespace sound_settings
