// The operations the player's animation clips call by name at chosen frames: sounds through the sound
// manager, bursts at the fist and the foot, the runner's own effects and a camera shake. Nothing else
// calls them, and the component does nothing on its own. It stands with the runner, whose effects it
// calls, above the sound manager.
#pragma once

#include "platform/core/World.h"
#include "platform/scene/Resources.h"

namespace engine {
class ImpulseSource;
}

class AnimEventTriggers : public engine::Component {
public:
    // Bursts made at the fist on a punch and at the foot on a kick; they remove themselves when done.
    engine::Prefab punchParticle;
    engine::Prefab kickParticle;
    engine::Ref<engine::GameObject> Fist;
    engine::Ref<engine::GameObject> Leg;
    // The camera shake.
    engine::Ref<engine::ImpulseSource> cimp;

    void Punch();
    void ShootSound();
    void Kick();
    void playDeathSound();
    void DeathFX();
    void PlayerhitEnemy();
    // Placed in the wall-break clips; it does nothing.
    void WallBreaksound() {}
    void FumbleSound();
    void PlayWalkSound();
    void CheeringSound();
    void SwirlEffect();
    void Confitte();
    void shake();

private:
    void Burst(const engine::Prefab& burst, const engine::Ref<engine::GameObject>& at);
};
