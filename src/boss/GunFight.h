// The gun fight's pieces that only a gun level uses: the fire button on the fight screen, shown while the
// runner holds its gun against a standing boss, and the boss's solid shot box, which the runner's shots
// hit from where the fight stops it. The box lives on the boss-fight object itself (the shots look for the
// boss bar on the object they hit) and is switched off before the boss's flight.
#pragma once

#include "platform/core/World.h"

namespace engine {
class BoxCollider;
}

class GunFight : public engine::Component {
public:
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::BoxCollider> shotBox;
    // The tap fight's prompt, which a gun fight does not want.
    engine::Ref<engine::GameObject> tapText;

    void Start() override;
    void Update() override;

private:
    void Apply();
};
