// Camera shakes. An impulse source sends out one impulse at a time (an explosion, a heavy kick); every
// camera with an impulse listener near enough feels it as a short, fading back-and-forth of its position.
// Impulses run on game time, so a shake holds still while the game is paused.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace engine {

struct Impulse {
    Vec3 origin;
    Vec3 velocity;  // direction and size of the largest displacement
    double start = 0;
    float attack = 0.05f;
    float sustain = 0.2f;
    float decay = 0.3f;
    float frequency = 12;
    float impactRadius = 100;
    float dissipationDistance = 1000;
    double end() const { return start + attack + sustain + decay; }
};

class ImpulseSource : public Component {
public:
    // The impulse's direction and strength when none is given.
    Vec3 defaultVelocity{0, -1, 0};
    float amplitudeGain = 1;
    float frequency = 12;  // oscillations per second
    float attackTime = 0.05f;
    float sustainTime = 0.2f;
    float decayTime = 0.3f;
    // Felt in full within this distance of the source, fading to nothing over the dissipation distance.
    float impactRadius = 100;
    float dissipationDistance = 1000;

    // One impulse with the default velocity.
    void GenerateImpulse();
    void GenerateImpulseWithVelocity(Vec3 velocity);
    // One impulse with the default velocity scaled by `force`.
    void GenerateImpulseWithForce(float force);
};

// The impulses in flight.
class ImpulseManager : public WorldService<ImpulseManager> {
public:
    explicit ImpulseManager(World& world) : world_(world) {}

    void Add(Impulse impulse) { impulses_.push_back(impulse); }
    // The sum of every impulse's displacement at `listener` now; ended impulses are dropped.
    Vec3 DisplacementAt(Vec3 listener);
    size_t activeCount() const { return impulses_.size(); }

private:
    World& world_;
    std::vector<Impulse> impulses_;
};

}  // namespace engine
