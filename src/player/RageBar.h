// The rage icon of the heads-up display: its fill shows the shared rage value, which eating fruit
// raises.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Image;
}

class RageBar : public engine::Component {
public:
    // The rage value, shared by the whole game. It lives for the whole run: nothing clears it when a
    // level or the scene is reloaded.
    struct Shared {
        float Rage = 0;
    };
    static float& Rage(engine::World& w) { return w.Statics<Shared>().Rage; }

    engine::Ref<engine::Image> RageIcon;

    // The icon fills with Rage / maxRage; 1 and above show it full.
    void Update() override;

private:
    float maxRage = 100;
};
