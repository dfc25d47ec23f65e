// On a failure panel: a three-second count-up with a filling ring, then the restart control. Every showing
// of the panel starts the count again from zero.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class LevelFailed : public engine::Component {
public:
    // The ring, a radial fill from 0 to 1.
    engine::Ref<engine::Image> timer;
    // Whole seconds elapsed.
    engine::Ref<engine::Text> timerText;
    // Hidden while the count runs.
    engine::Ref<engine::Button> Restart;
    // Length of the count in whole seconds.
    int32_t count = 3;
    // Seconds gathered toward the next whole second.
    float interval = 0;
    int32_t totatTime = 0;

    void OnEnable() override;
    // The end of the count: the restart control shows.
    void RestartIntractable();
    engine::Sequence StartCountDown();
};
