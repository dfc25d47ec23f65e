// The on-screen fire button of the gun fight: the player runner fires while it is held. Its pointer-down
// and pointer-up are bound to PointerDown and PointerUp.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Image;
}

class ShootButton : public engine::Component {
public:
    void Start() override;
    // Dimmed until the fight takes input (the runner's `OnWallhit`), so a player who holds it early sees
    // why nothing fires yet; at full colour from then on.
    void Update() override;
    // Half transparent while held.
    void PointerDown();
    void PointerUp();

    // Each colour channel's share while the fight does not take input yet.
    static constexpr float kWaitingShade = 0.5f;

private:
    engine::Ref<engine::Image> image;
    engine::Color colour_{1, 1, 1, 1};  // the image's own colour, taken at start
    bool open_ = true;
    void SetAlpha(float a);
};
