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
    // Half transparent while held.
    void PointerDown();
    void PointerUp();

private:
    engine::Ref<engine::Image> image;
    void SetAlpha(float a);
};
