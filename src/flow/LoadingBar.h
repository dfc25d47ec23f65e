// In the start scene: a bar that fills over the seconds before the hand-over to the game scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
}  // namespace engine

class LoadingBar : public engine::Component {
public:
    // A horizontally filled image.
    engine::Ref<engine::Image> fill;
    // Seconds from empty to full (the hand-over's wait).
    float seconds = 1.5f;
    float elapsed = 0;

    void OnEnable() override;
    void Update() override;
};
