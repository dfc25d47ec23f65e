/*
 * Turns a source's settings into timed impulse records and evaluates their summed offset at a
 * point. The generate calls all end in GenerateImpulseWithVelocity, which hands a record to the
 * world's ImpulseManager; CameraBrain then adds DisplacementAt to its pose. Ended records leave
 * the list only during that query.
 */
#include "platform/camera/ImpulseSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// 0 → 1 over the attack, 1 through the sustain, back to 0 over the decay, with smooth ends.
float Envelope(const Impulse& i, float t) {
    auto smooth = [](float x) { return x * x * (3 - 2 * x); };
    if (t < 0) return 0;
    // The strict comparison skips a phase of zero length, so its division never sees a zero
    // divisor.
    if (t < i.attack) return smooth(t / i.attack);
    t -= i.attack;
    if (t < i.sustain) return 1;
    t -= i.sustain;
    if (t < i.decay) return smooth(1 - t / i.decay);
    return 0;
}
}  // namespace

Vec3 ImpulseManager::DisplacementAt(Vec3 listener) {
    const double now = world_.time().time;
    std::erase_if(impulses_, [&](const Impulse& i) { return now >= i.end(); });
    Vec3 sum{0};
    for (const Impulse& i : impulses_) {
        float distance = glm::length(listener - i.origin);
        float reach = 1;
        if (distance > i.impactRadius) {
            // With radius 100 and dissipation 1000, a listener 600 away gets 1 - 500 / 1000 = 0.5;
            // a dissipation of zero or less cuts off sharply at the radius.
            reach = i.dissipationDistance > 0 ? 1 - (distance - i.impactRadius) / i.dissipationDistance : 0;
        }
        if (reach <= 0) continue;
        // Subtracted as doubles before narrowing, so the phase stays precise late in a long
        // session.
        auto t = static_cast<float>(now - i.start);
        // Two unrelated frequencies, so the shake does not look like a clean swing.
        float wave = 0.7f * std::sin(kTwoPi * i.frequency * t) +
                     0.3f * std::sin(kTwoPi * i.frequency * 1.73f * t + 1.1f);
        // The wave's weights add up to 1, so one impulse never displaces beyond its velocity's
        // length.
        sum += i.velocity * (wave * Envelope(i, t) * reach);
    }
    return sum;
}

void ImpulseSource::GenerateImpulse() {
    GenerateImpulseWithVelocity(defaultVelocity);
}

void ImpulseSource::GenerateImpulseWithForce(float force) {
    GenerateImpulseWithVelocity(defaultVelocity * force);
}

void ImpulseSource::GenerateImpulseWithVelocity(Vec3 velocity) {
    // Values are copied, so moving or retuning the source leaves impulses in flight unchanged.
    Impulse i;
    i.origin = transform().position();
    i.velocity = velocity * amplitudeGain;
    i.start = world().time().time;
    i.attack = std::max(0.0f, attackTime);
    i.sustain = std::max(0.0f, sustainTime);
    i.decay = std::max(0.0f, decayTime);
    i.frequency = frequency;
    i.impactRadius = impactRadius;
    i.dissipationDistance = dissipationDistance;
    ImpulseManager::Of(world()).Add(i);
}

GOBBLE_REGISTER(ImpulseSource) {
    GOBBLE_FIELD(defaultVelocity);
    GOBBLE_FIELD(amplitudeGain);
    GOBBLE_FIELD(frequency);
    GOBBLE_FIELD(attackTime);
    GOBBLE_FIELD(sustainTime);
    GOBBLE_FIELD(decayTime);
    GOBBLE_FIELD(impactRadius);
    GOBBLE_FIELD(dissipationDistance);
    GOBBLE_OP(GenerateImpulse);
    GOBBLE_OP(GenerateImpulseWithForce);
}

}  // namespace engine
