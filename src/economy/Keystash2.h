// The saved flags of the tutorials: a flag is stored as the integer `state & 1` and reads true only
// when the stored integer is exactly 1.
#pragma once

#include <string_view>

#include "platform/prefs/Prefs.h"

class Keystash2 {
public:
    static void SetBool(engine::Prefs& prefs, std::string_view key, bool state) {
        prefs.SetInt(key, static_cast<int32_t>(state) & 1);
    }
    static bool GetBool(const engine::Prefs& prefs, std::string_view key) {
        return prefs.GetInt(key, 0) == 1;
    }
};
