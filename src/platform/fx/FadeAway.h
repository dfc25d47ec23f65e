// Debris that clears itself: after `delay` seconds its shapes (its own and its children's) turn
// transparent over `duration` seconds, and then the object is destroyed.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/fx/MeshRenderer.h"

namespace engine {

class FadeAway : public Component {
public:
    float delay = 2;
    float duration = 1;

    // 1 while waiting, falling to 0 over the fade.
    float opacity() const;

    void Update() override;

private:
    void SetOpacity(float opacity);
    float age_ = 0;
    // The shapes found when the fade began, each with its own colour's alpha as its full opacity.
    std::vector<std::pair<Ref<MeshRenderer>, float>> shapes_;
    bool fading_ = false;
    bool gone_ = false;
};

}  // namespace engine
