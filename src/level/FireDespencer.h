// A fire that the player puts out: it burns from the start, and the player passing through makes it harmless
// for the rest of the level.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

class FireDespencer : public engine::Component {
public:
    // The flames.
    engine::Ref<engine::ParticleSystem> FireOut;
    // The flames' deadly collider, switched together with them.
    engine::Ref<engine::Collider> m_Collider;

    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Leaves the collider as it is: stops the flames only.
    void FireOff();

private:
    void Light();
    bool firstEnabled_ = false;
    // The player or an operation has switched the flames since the set-up.
    bool switched_ = false;
};
