/*
 * Emits, moves and retires the particles of one effect, and carries out its stop action at the
 * end. Play resets the cycle clock and emits the first burst; Update then turns elapsed time into
 * new particles, steps the live ones and checks whether the effect is over. playing_ covers
 * emission alone, while finishPending_ stays set until the last particle has died, so a stopped
 * effect still finishes properly.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play() {
    Play(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : WithChildren(withChildren)) {
        // Effects on hidden objects stay still; each starts by itself when shown, if it plays on awake.
        if (ps->playing_ || !ps->isActiveAndEnabled()) continue;
        ps->playing_ = true;
        ps->finishPending_ = true;
        ps->time_ = 0;
        ps->emitDebt_ = 0;
        ps->Emit(ps->burstCount);
    }
}

void ParticleSystem::Stop() {
    Stop(true, false);
}

// finishPending_ is left set, so a later Update still runs the stop action once no particles
// remain.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* ps : WithChildren(withChildren)) {
        ps->playing_ = false;
        if (clear) ps->particles_.clear();
    }
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::OnEnable() {
    // Seeding has to come before Play, whose burst already draws random numbers. The same instance
    // id restarts the same sequence.
    random_.Seed(gameObject().instanceId());
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // A hidden effect is gone; shown again, it starts over.
    playing_ = false;
    // Without this, an effect hidden midway would run its stop action on the first Update after
    // being shown again, even if it had not been replayed.
    finishPending_ = false;
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // Cuts the request to the room left: with 190 of 200 alive, a request for 25 gives 10. A full
    // system or a negative count ends at the next check.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    const float spread = std::clamp(coneAngle, 0.0f, 180.0f) * kDegToRad;
    for (int i = 0; i < count; ++i) {
        // A direction inside the cone around +z, uniform over the cap's area.
        float cosTheta = 1 - random_.Value() * (1 - std::cos(spread));
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = random_.Range(0.0f, 2 * 3.14159265358979f);
        Vec3 dir{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        Particle p;
        p.position = origin;
        p.velocity = rotation * dir * startSpeed;
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Step(float dt) {
    const Vec3 pull{0, -kGravity * gravityModifier * dt, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already affects this step's
        // movement.
        p.velocity += pull;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() {
    float dt = world().time().deltaTime;
    if (playing_) {
        float cycleEnd = std::max(duration, 1e-3f);
        float before = time_;
        time_ += dt;
        // Counts only the part of the frame inside the cycle: from 0.95 with dt 0.1 and a duration
        // of 1, that is 0.05 seconds.
        float emitting = std::max(0.0f, std::min(time_, cycleEnd) - before);
        // Fractions of a particle carry over between frames. At 10 per second and 0.016 second
        // frames, each adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += emitting * std::max(0.0f, emissionRate);
        int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
        if (time_ >= cycleEnd) {
            if (looping) {
                time_ = std::fmod(time_, cycleEnd);
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    // Runs even when not playing, so that particles left after a stop still age and die.
    Step(dt);
    if (!playing_ && particles_.empty() && finishPending_) {
        // Cleared before acting, so one play gives one stop action.
        finishPending_ = false;
        if (stopAction == ParticleStopAction::Destroy) {
            world().Destroy(&gameObject());
        } else if (stopAction == ParticleStopAction::Disable) {
            gameObject().SetActive(false);
        }
    }
}

GOBBLE_REGISTER(ParticleSystem) {
    GOBBLE_FIELD(duration);
    GOBBLE_FIELD(looping);
    GOBBLE_FIELD(playOnAwake);
    GOBBLE_FIELD(startLifetime);
    GOBBLE_FIELD(startSpeed);
    GOBBLE_FIELD(startSize);
    GOBBLE_FIELD(startColor);
    GOBBLE_FIELD(gravityModifier);
    GOBBLE_FIELD(burstCount);
    GOBBLE_FIELD(emissionRate);
    GOBBLE_FIELD(maxParticles);
    GOBBLE_FIELD(coneAngle);
    GOBBLE_FIELD(stopAction);
    type.Op("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play));
    type.Op("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
}

}  // namespace engine
