/*
 * Carries a ragdoll boss from spawning through its death flight to the pay-out. LoadBoss spawns it
 * and gathers its bones with physics held off, and Death hands the bones to physics and arms the
 * trail. While the shared death flag is up, Update drives the launch. The first hit on the
 * environment starts both the landing burst and the wait sequence, which fills in the result,
 * shows the score and finishes. The fight and the boss's victory run through shared bossattack
 * routines.
 */
#include "boss/Bmoveup.h"

#include <string>

#include "boss/BossAttack.h"
#include "boss/BossNames.h"
#include "economy/MissionSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"
#include "player/BossResult.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"
#include "player/RageBar.h"
#include "player/RunLevel.h"
#include "player/RunScreens.h"

GOBBLE_REGISTER(Bmoveup, BossFighterBase) {
    GOBBLE_FIELD(color_Follow);
    GOBBLE_FIELD(landingBurst);
    GOBBLE_OP(LoadSceneClaimCoins);
    GOBBLE_OP(loadthescene);
    GOBBLE_OP(clearall);
    GOBBLE_OP(ResetBoss);
    GOBBLE_OP(Death);
}

namespace {

using bossresult::SetLabel;

// Added once per Update and not scaled by frame time: 60 updates add 0.06 to the trail's z scale.
constexpr float kTrailGrowth = 0.001f;
constexpr float kFlightSeconds = 5;
// Held for the five seconds of flight, this covers up to about 250 units along z and 50 upwards if
// nothing gets in the way.
const engine::Vec3 kLaunchVelocity{0, 10, 50};

}  // namespace

std::optional<BossRow> Bmoveup::RowFor(engine::World& world, int32_t currentlevel) {
    return BossTables::Of(world).ragdoll().RowFor(currentlevel);
}

void Bmoveup::Start() {
    BossFighterBase::Start();
    ColorFollow = false;
}

void Bmoveup::Update() {
    if (SpdUp) SpeedUp();
    if (burstPending_) {
        // Time is counted only while a burst is pending; LandingBurst uses it for its time limit.
        burstWait_ += world().time().deltaTime;
        LandingBurst();
    }
    // Death arms the trail, but it starts to stretch only once the boss has passed the end target
    // in z, and it stops for good when the result sequence sets HitFloor.
    if (ColorFollow && color_Follow && End_target &&
        transform().position().z > End_target->transform().position().z) {
        engine::Transform& trail = color_Follow->transform();
        engine::Vec3 s = trail.localScale();
        trail.SetLocalScale({s.x, s.y, s.z + kTrailGrowth});
        if (HitFloor) ColorFollow = false;
    }
    if (isdead(world()) && !Deathafter) {
        // Set again on each frame until Deathafter is up, so gravity cannot bend the flight in the
        // meantime.
        if (engine::RigidBody* body = rigidbody.get()) body->SetVelocity(kLaunchVelocity);
        // The limbs fly with the hips: placing the hips alone would leave the rest of the ragdoll behind.
        for (auto& b : ragdollbodies) {
            // A kinematic bone is not moved by physics, so only released bones get the velocity.
            // The limbs therefore fly only after Death has switched the ragdoll on.
            if (b && !b->isKinematic) b->SetVelocity(kLaunchVelocity);
        }
        if (pivot) pivot->transform().SetPosition(transform().position() + Offset);
        StartSequence(WaitAfterDead());
    }
}

void Bmoveup::OnCollisionEnter(engine::Collision& c) {
    // FinalHit lets just the first environment contact through. Later bounces would otherwise
    // start the result sequence again.
    if (FinalHit || !c.gameObject || !c.gameObject->CompareTag(BossTags::kEnvironment)) return;
    engine::Log::Error(">>>>>>>>>>wwweee");
    FinalHit = true;
    if (landingBurst) {
        // The first contact point gives the ground height; a collision that reports no contacts
        // falls back to the body's own height.
        groundY_ = c.contacts.empty() ? transform().position().y : c.contacts.front().point.y;
        burstPending_ = true;
        burstWait_ = 0;
        // Tried at once, so hips that are already low enough burst on impact without waiting for
        // the next Update.
        LandingBurst();
    }
    StartSequence(wait(2));
}

void Bmoveup::LandingBurst() {
    // The ragdoll flies on by itself once the launch ends, so it comes down a moment after the fight's
    // body: the burst rises on the ground under its hips as they get there (or after three seconds,
    // wherever they are).
    constexpr float kHipsNearGround = 0.6f;  // boss heights
    constexpr float kLongestWait = 3.0f;
    const engine::Vec3 hips = pivot ? pivot->transform().position() : transform().position();
    const float size = boss ? boss->transform().localScale().y : 1.0f;
    // The height limit grows with the boss: at scale 2 the hips must come within 1.2 units of the
    // ground, unless three seconds have passed.
    if (hips.y - groundY_ > kHipsNearGround * size && burstWait_ < kLongestWait) return;
    burstPending_ = false;
    if (landingBurst)
        engine::Instantiate(world(), *landingBurst,
                            {nullptr, engine::Vec3(hips.x, groundY_, hips.z), engine::math::FromEuler({-90, 0, 0})});
}

void Bmoveup::LoadBoss() {
    if (ScaleRunnerForBonus()) return;
    std::optional<BossRow> row = RowFor(world(), CurrentLevel());
    // A level without a row has no fight, so no boss is spawned and the runner's thresholds stay
    // untouched.
    if (!row) return;
    int32_t count = static_cast<int32_t>(BossMolds.size());
    spawn(count > 0 ? world().random().Range(0, count) : 0);
    if (boss) boss->transform().SetLocalScale({row->scale, row->scale, row->scale});
    SetRunnerThresholds(row->maxGrow, row->GrowtokillBoss);
    // Has to follow spawn, because it searches the new boss for its animator and bones.
    setAnimControls();
}

void Bmoveup::setAnimControls() {
    FindBossAnimator();
    // Both lists are rebuilt from nothing, so bones of an earlier boss do not linger in them.
    ragdollbodies.clear();
    ragdollcolliders.clear();
    for (engine::RigidBody* b : gameObject().GetComponentsInChildren<engine::RigidBody>(true))
        ragdollbodies.emplace_back(b);
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true))
        ragdollcolliders.emplace_back(c);
    // The boss starts out animated, with its bones held until Death releases them.
    ToggleRagdoll(false);
    FindPivot();
}

void Bmoveup::ToggleRagdoll(bool state) {
    // The animator and physics must not drive the same bones together, so one is switched off
    // whenever the other is on.
    if (engine::Animator* a = Banim.get()) a->SetEnabled(!state);
    for (auto& b : ragdollbodies) {
        if (b) b->isKinematic = !state;
    }
    for (auto& c : ragdollcolliders) {
        if (c) c->SetEnabled(state);
    }
}

// Unlike ToggleRagdoll, this leaves the animator and the colliders alone, so the bones can be held
// for a moment and released without the boss starting to animate.
void Bmoveup::SetRagdollKinematic(bool kinematic) {
    for (auto& b : ragdollbodies) {
        if (b) b->isKinematic = kinematic;
    }
}

engine::Sequence Bmoveup::Fight() {
    return bossattack::Fight(*this, &Bmoveup::isdead);
}

engine::Sequence Bmoveup::WaitAfterDead() {
    co_await engine::WaitSeconds{kFlightSeconds};
    // Raised before the velocities are cleared: Update tests it and would otherwise launch the
    // boss again on the next frame.
    Deathafter = true;
    if (engine::RigidBody* body = rigidbody.get()) body->SetVelocity({0, 0, 0});
    // The ragdoll, launched with the body, stops with it and falls where it is.
    for (auto& b : ragdollbodies) {
        if (b && !b->isKinematic) b->SetVelocity({0, 0, 0});
    }
    engine::Log::Error(",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,");
}

// With t = 2, as the collision passes it, the result is filled in after 2 seconds, the score and
// claim button appear at about 3, the cameras change at about 5 and the result finishes at about
// 7.
engine::Sequence Bmoveup::wait(float t) {
    engine::Log::Info("jsgiusg");
    co_await engine::WaitSeconds{t};
    FillResult();
    // Holds the fight's body still, so the position ShowScore reads half a wait later no longer
    // changes.
    if (engine::RigidBody* body = rigidbody.get()) body->isKinematic = true;
    co_await engine::WaitSeconds{0.5f * t};
    SetRagdollKinematic(true);
    SetLabel(BossStregth.get(), ShowScore());
    // Tells Update to stop stretching the trail.
    HitFloor = true;
    co_await engine::WaitEndOfFrame{};
    SetRagdollKinematic(false);
    engine::SetActiveIfLive(Claim, true);
    if (UiScore) UiScore->Unlock();
    co_await engine::WaitSeconds{t};
    HideRunnerCam();
    engine::SetActiveIfLive(camDupli, true);
    co_await engine::WaitSeconds{2};
    FinishResult();
}

int32_t Bmoveup::ShowScore() const {
    // The distance along z from the starting point goes only to the log; the returned multiplier
    // comes from the base class.
    double distance = double{transform().localPosition().z} - start;
    int32_t multiplier = BossFighterBase::ShowScore();
    engine::Log::Error("eww" + std::to_string(distance));
    engine::Log::Error("jjjjjjjj" + std::to_string(multiplier));
    return multiplier;
}

engine::Sequence Bmoveup::BossDeathAnim() {
    return DeathAnim(/*dragonDeath=*/false, /*dupliCam=*/true);
}

// Does not raise the death flag itself. It readies the bones and the trail, while the launch in
// Update waits for the flag.
void Bmoveup::Death() {
    ToggleRagdoll(true);
    engine::SetActiveIfLive(TapTapText, false);
    ColorFollow = true;
    MissionSystem::KillBoss(world());
}

engine::Sequence Bmoveup::RacDollDelay() {
    co_await engine::WaitSeconds{2};
    engine::Log::Warning("waiting");
    ToggleRagdoll(false);
    // ToggleRagdoll(false) has just switched the animator back on, so it is switched off again
    // here. The bones end up frozen in place, neither animated nor simulated.
    if (engine::Animator* a = Banim.get()) a->SetEnabled(false);
}

engine::Sequence Bmoveup::Bosswon() {
    return bossattack::Bosswon(*this);
}

void Bmoveup::LoadSceneClaimCoins() {
    PayClaim(2);
}

void Bmoveup::loadthescene() {
    PayClaim(1);
}

void Bmoveup::PayClaim(int32_t times) {
    // The panel pays once, whichever claim reaches it first.
    if (claimed()) return;
    // Widened to 64 bits before multiplying, so doubling a large total cannot overflow 32 bits.
    PayOnce(int64_t{total} * times, true);
}

void Bmoveup::clearall() {
    world().prefs().DeleteAll();
    Load();
}

void Bmoveup::ResetBoss() {
    // When the bonus level handles the reset, the hammer, camera and rage are left as they are.
    if (ResetBonusLevel()) return;
    engine::World& w = world();
    RunLevel* loader = RunLevel::registered(w).get();
    if (engine::GameObject* hammer = loader ? loader->hammer() : nullptr) hammer->SetActive(false);
    // In C++ the remainder keeps the sign of the level, so 5 is added and the remainder taken
    // again to land in 0 to 4: level 7 gives 2, and -1 gives 4. Without a loader the result is 0,
    // which selects the same camera choice as 1 and 2.
    int32_t r = loader ? ((loader->levelNumber() % 5) + 5) % 5 : 0;
    CamChanges_Boss(r <= 2);
    // Rage hands back a reference to the world's shared value, so this assignment empties it for
    // all its readers.
    RageBar::Rage(w) = 0;
}
