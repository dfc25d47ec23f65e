// A popup panel that the popup library can show and hide by name, each with a short scale animation.
// The animation runs on unscaled time, so a popup opens and closes while the game is frozen (tutorials
// show theirs at time scale 0).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Popup : public Component {
public:
    enum class State { Hidden, Opening, Shown, Closing };

    // The name the library knows it by; empty means the object's own name.
    std::string popupName;
    // Seconds of unscaled time for the open and the close animation; 0 shows and hides at once.
    float animationTime = 0.2f;

    const std::string& name() const;
    // Activates the panel and plays the open animation (from where a close left off).
    void Show();
    // Plays the close animation, then deactivates the panel.
    void Hide();

    State state() const { return state_; }
    // Shown or on its way there.
    bool isOpen() const { return state_ == State::Opening || state_ == State::Shown; }
    // 0 closed .. 1 fully open; the drawing fades with it.
    float openness() const { return openness_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply();
    State state_ = State::Hidden;
    float openness_ = 0;
    Vec3 baseScale_{1, 1, 1};
};

}  // namespace engine
