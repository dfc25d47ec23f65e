// The heads-up display's progress bar: it fills as the player nears the end of the level path, measured
// along z from where the player stood when the bar first showed.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Slider;
}
class RunScreens;

class LevelProgressionBar : public engine::Component {
public:
    engine::Ref<RunScreens> scoreUI;
    // Its maximum value is laid out (100 gives a percentage).
    engine::Ref<engine::Slider> LProgressBar;
    engine::Ref<engine::GameObject> End;
    engine::Ref<engine::GameObject> player;
    // The bar value computed last, before its fraction is dropped.
    float current = 0;

    void Highest() {}
    float maxValue() const { return Maxvalue; }

    void OnEnable() override;
    void Update() override;

private:
    // Distance along z from the player to End when the bar first showed.
    float Maxvalue = 0;
    bool firstEnabled_ = false;
};
