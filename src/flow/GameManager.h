// On the menu: the vibration on/off toggle and its two pictures. Saved "Vibrator" 0 means on; the toggle
// keeps the settings screen's "Vib" the same (audio/SoundSettings.h).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/Resources.h"

namespace engine {
class Image;
}

class GameManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> level;
    int32_t currentLevel = 0;
    int32_t Keys = 0;
    // The toggle; its image shows one of the two sprites.
    engine::Ref<engine::Image> VibrationControlButton;
    engine::AssetPath VibrationOnSprite;
    engine::AssetPath VibrationOffSprite;
    // A copy of saved "Vibrator", refreshed every frame.
    float x = 0;

    void OnEnable() override;
    void Update() override;
    // The toggle's press: vibration on becomes off and back.
    void SoundControl();

private:
    void ShowSprite(bool vibrationOff);
    bool firstEnabled_ = false;
};
