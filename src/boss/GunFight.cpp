/*
 * Keeps the gun level's button, shot box and boss position in step with the runner, and draws the
 * shots. Apply works everything out afresh from the runner and the dead flag at start and on each
 * frame, so no state of the fight is stored here. ShotFired and ShotLanded both ask AimPoint where
 * the boss is hit; the first sends a ShotTracer there, which moves and removes itself.
 */
#include "boss/GunFight.h"

#include <algorithm>
#include <cmath>

#include "boss/Enemy_Boss.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"
#include "player/PlayerController.h"

#include <glm/gtc/quaternion.hpp>

GOBBLE_REGISTER(GunFight) {
    GOBBLE_FIELD(button);
    GOBBLE_FIELD(shotBox);
    GOBBLE_FIELD(tapText);
    GOBBLE_FIELD(bossAside);
    GOBBLE_FIELD(muzzle);
    GOBBLE_FIELD(muzzleFlash);
    GOBBLE_FIELD(tracer);
    GOBBLE_FIELD(hitSpark);
    GOBBLE_FIELD(flightSeconds);
}

GOBBLE_REGISTER(ShotTracer) {
    GOBBLE_FIELD(from);
    GOBBLE_FIELD(to);
    GOBBLE_FIELD(seconds);
}

namespace {
// Metres a second: the boss steps aside quickly when the gun level starts, yet is not seen to jump.
constexpr float kStepAsideSpeed = 15;

// The rotation that turns the forward axis along `dir` (nothing turns for a zero direction).
engine::Quat Facing(engine::Vec3 dir) {
    // A zero vector cannot be normalised. For a nearly vertical direction the usual up would be
    // almost parallel to it and leave the roll undefined, so forward stands in for up.
    if (glm::length(dir) < 1e-4f) return engine::math::Identity();
    dir = glm::normalize(dir);
    const engine::Vec3 up = std::abs(dir.y) > 0.99f ? engine::math::kForward : engine::math::kUp;
    return glm::quatLookAtLH(dir, up);
}
}  // namespace

void GunFight::Start() {
    Apply();
}

void GunFight::Update() {
    Apply();
}

void GunFight::Apply() {
    PlayerController* runner = PlayerController::instance(world()).get();
    // The boss stands until its bar runs out; the final shot alone does not fell it.
    bool standing = runner && !Enemy_Boss::isdead(world());
    // Only a gun level shows the gun-level end marker.
    bool gunLevel = standing && runner->GunEnd && runner->GunEnd->activeSelf();
    // gunLevel is only true with a live runner, so runner needs no check of its own here. The box
    // follows gunLevel alone, while the button also needs the gun in hand and bossdead unset.
    bool armed = gunLevel && runner->Gun && runner->Gun->activeSelf() && !runner->bossdead;
    if (gunLevel) StandBeside(runner->transform());
    if (engine::BoxCollider* box = shotBox.get(); box && box->enabled() != gunLevel)
        box->SetEnabled(gunLevel);
    if (engine::GameObject* b = button.get(); b && b->activeSelf() != armed) b->SetActive(armed);
    // The prompt is only ever hidden here; nothing in this method brings it back when the gun is
    // put away.
    if (engine::GameObject* t = tapText.get(); t && armed && t->activeSelf()) t->SetActive(false);
}

void GunFight::StandBeside(const engine::Transform& runner) {
    Enemy_Boss* fighter = gameObject().GetComponent<Enemy_Boss>();
    engine::GameObject* boss = fighter ? fighter->boss.get() : nullptr;
    if (!boss) return;
    engine::Transform& t = boss->transform();
    engine::Vec3 at = t.localPosition();
    const float goal = transform().InverseTransformPoint(runner.position()).x + bossAside;
    at.x = engine::math::MoveTowards(at.x, goal, kStepAsideSpeed * world().time().deltaTime);
    t.SetLocalPosition(at);
}

engine::Vec3 GunFight::AimPoint(engine::Vec3 from) const {
    const Enemy_Boss* fighter = gameObject().GetComponent<Enemy_Boss>();
    if (!fighter || !fighter->pivot) return transform().position() + engine::Vec3(0, 1.5f, 0);
    const engine::Vec3 hips = fighter->pivot->transform().position();
    const float size = fighter->boss ? fighter->boss->transform().localScale().x : 1.0f;
    const engine::Vec3 toGun = from - hips;
    const float reach = glm::length(toGun);
    // With the gun right at the hips there is no direction to step along, and the division below
    // would be by zero.
    if (reach < 1e-4f) return hips;
    // The depth grows with the boss but stops halfway to the gun, so the point never passes the
    // muzzle. At scale 4 it is 0.6: a gun 10 away gets 0.6, a gun 1 away gets 0.5.
    return hips + toGun * (std::min(hitDepth * size, 0.5f * reach) / reach);
}

void GunFight::ShotFired() {
    engine::GameObject* m = muzzle.get();
    if (!m || !m->activeInHierarchy()) return;
    const engine::Vec3 from = m->transform().position();
    // Fixed at the moment of firing: the tracer does not follow a boss that moves during the
    // flight.
    const engine::Vec3 to = AimPoint(from);
    const engine::Quat facing = Facing(to - from);
    if (muzzleFlash) engine::Instantiate(world(), *muzzleFlash, {nullptr, from, facing});
    if (tracer) {
        if (auto* t = engine::InstantiateComponent<ShotTracer>(world(), *tracer, {nullptr, from, facing}))
            t->Launch(from, to, flightSeconds);
    }
}

void GunFight::ShotLanded(bool onBoss) {
    if (!onBoss || !hitSpark) return;
    engine::GameObject* m = muzzle.get();
    const engine::Vec3 from = m ? m->transform().position() : transform().position() + engine::Vec3(0, 1, -3);
    // Worked out again at landing, so the spark sits on the boss where it is now, even if the
    // tracer ended elsewhere.
    const engine::Vec3 at = AimPoint(from);
    // The sparks fly back towards the gun.
    engine::Instantiate(world(), *hitSpark, {nullptr, at, Facing(from - at)});
}

void ShotTracer::Launch(engine::Vec3 start, engine::Vec3 end, float flight) {
    from = start;
    to = end;
    seconds = flight;
    age_ = 0;
    transform().SetPosition(start);
    transform().SetRotation(Facing(end - start));
}

void ShotTracer::Update() {
    age_ += world().time().deltaTime;
    // A flight time of 0 or less counts as already over, which avoids the division and removes the
    // tracer at its first update.
    const float t = seconds > 0 ? std::min(age_ / seconds, 1.0f) : 1.0f;
    transform().SetPosition(engine::math::Lerp(from, to, t));
    if (t >= 1) world().Destroy(&gameObject());
}
