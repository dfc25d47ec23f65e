// The gun fight's pieces that only a gun level uses: the fire button on the fight screen, shown while the
// runner holds its gun against a standing boss, and the boss's solid shot box, which the runner's shots
// hit from where the fight stops it. The box lives on the boss-fight object itself (the shots look for the
// boss bar on the object they hit) and is switched off before the boss's flight. The gun view looks past
// the runner's right shoulder, so in a gun level the standing boss keeps to the runner's right.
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
    // How far to the runner's right the boss stands in a gun level (the boss-fight object's x axis).
    float bossAside = 0;

    void Start() override;
    void Update() override;

private:
    void Apply();
    void StandBeside(const engine::Transform& runner);
};
