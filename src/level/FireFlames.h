// What the two fire dispensers share: the flames, their deadly collider, and a set-up state that holds
// from the first enable until the player or an operation switches the flames.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

class FireFlames : public engine::Component {
public:
    // The flames.
    engine::Ref<engine::ParticleSystem> FireOut;
    // The flames' deadly collider, switched together with them.
    engine::Ref<engine::Collider> m_Collider;

    void OnEnable() override;
    void Start() override;

protected:
    // The state the dispenser starts in.
    virtual void SetUp() = 0;
    // Starts or stops the flames only.
    void Burn(bool on);
    void Arm(bool deadly);
    // The set-up state no longer holds.
    void Switched() { switched_ = true; }

private:
    bool firstEnabled_ = false;
    bool switched_ = false;
};
