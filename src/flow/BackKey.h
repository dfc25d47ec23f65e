// The back key off the phone (Escape on a desktop): it presses the back control of what the player sees
// on top, as a tap on it would. During a run that is the pause control, on the pause screen Resume, on an
// advert, a tutorial popup, the settings, the missions or the shop its close or back control. With
// nothing of the kind shown it does nothing. On Android the key stays the channel SDK's exit request.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
}

class BackKey : public engine::Component {
public:
    // Topmost first: the first one shown and interactable is pressed.
    std::vector<engine::Ref<engine::Button>> controls;

    void Update() override;
    // Presses the first shown control. False when none is shown.
    bool Back();
};
