// A particle effect: bursts and streams of small sprites (confetti, crunch, blood, fire). The engine
// simulates the particles on game time so that effects freeze with the game; the renderer draws them.
// A one-shot effect copied from a template plays by itself and removes its object when it is done.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/scene/ReflectionFwd.h"

namespace engine {

// What happens to the effect's object once it has finished playing and its last particle has died.
enum class ParticleStopAction { None, Disable, Destroy };

template <>
struct EnumNames<ParticleStopAction> {
    static constexpr std::array<std::string_view, 3> names{"None", "Disable", "Destroy"};
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color;
};

class ParticleSystem : public Component {
public:
    // Seconds one cycle of emission lasts; a looping effect starts the next cycle at its end.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.2f;
    Color startColor{1, 1, 1, 1};
    // Added to the velocity each second, as a multiple of the world's gravity (9.81 down).
    float gravityModifier = 0;
    // Particles emitted at the start of each cycle, then per second while the cycle runs.
    int32_t burstCount = 0;
    float emissionRate = 10;
    int32_t maxParticles = 200;
    // Particles leave along the object's forward axis, spread inside a cone of this half-angle (degrees).
    float coneAngle = 25;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Starts emitting (with the effects on child objects). A playing effect goes on as it is.
    void Play();
    void Play(bool withChildren);
    // Stops emitting (with the child effects); live particles fade out by age.
    void Stop();
    void Stop(bool withChildren, bool clear);
    // Removes every live particle.
    void Clear();

    // Between Play and the end of its last cycle (or Stop).
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (looping || time_ < duration); }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Game seconds since the current cycle began.
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    void Step(float dt);
    std::vector<ParticleSystem*> WithChildren(bool withChildren);

    bool playing_ = false;
    bool finishPending_ = false;  // played since the last finish: the stop action is still due
    float time_ = 0;
    float emitDebt_ = 0;
    std::vector<Particle> particles_;
    // Its own generator: effects must not move the game's random sequence.
    Random random_;
};

}  // namespace engine
