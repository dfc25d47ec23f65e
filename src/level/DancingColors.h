// The dance-floor door: every third button press opens it, as long as the scene has enough red buttons
// for the count to get there.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.h"

namespace engine {
class Animator;
}

class DancingColors : public engine::Component {
public:
    static constexpr int32_t kPressesToOpen = 3;

    // The door's animator, on this object.
    engine::Ref<engine::Animator> DoorOpenGreen;
    // Button presses counted so far.
    int32_t ID = 0;
    // Every "DancingButtonsRed" button in the scene when first enabled.
    std::vector<engine::Ref<engine::GameObject>> Buttons;

    void OnEnable() override;
    void CountButtons();

private:
    bool firstEnabled_ = false;
};
