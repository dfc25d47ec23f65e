/*
 * Forwards calls made by name to the shared sound manager and the player, and adds a particle
 * burst for the punch and the kick. The operations defined here look up the manager or player in
 * the world again on every call instead of keeping a pointer. If one is absent, its part is
 * skipped and the rest still runs.
 */
#include "audio/AnimEventTriggers.h"

#include "audio/AudioManager_New.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Reflection.h"
#include "player/PlayerController.h"

GOBBLE_REGISTER(AnimEventTriggers) {
    GOBBLE_FIELD(punchParticle);
    GOBBLE_FIELD(kickParticle);
    GOBBLE_FIELD(Fist);
    GOBBLE_FIELD(Leg);
    GOBBLE_FIELD(cimp);
    GOBBLE_OP(Punch);
    GOBBLE_OP(ShootSound);
    GOBBLE_OP(Kick);
    GOBBLE_OP(playDeathSound);
    GOBBLE_OP(DeathFX);
    GOBBLE_OP(PlayerhitEnemy);
    GOBBLE_OP(WallBreaksound);
    GOBBLE_OP(FumbleSound);
    GOBBLE_OP(PlayWalkSound);
    GOBBLE_OP(CheeringSound);
    GOBBLE_OP(SwirlEffect);
    GOBBLE_OP(Confitte);
    GOBBLE_OP(shake);
}

namespace {

// Null while no manager is registered, so callers test the result before using it.
AudioManager_New* Sounds(engine::World& world) {
    return AudioManager_New::instance(world).get();
}

PlayerController* Runner(engine::World& world) {
    return PlayerController::instance(world).get();
}

}  // namespace

// The object's position is read once, at the moment of the call, and the rotation is the identity
// whichever way the limb points. An unset prefab or object only drops the burst; the sound has
// already been requested by then.
void AnimEventTriggers::Burst(const engine::Prefab& burst, const engine::Ref<engine::GameObject>& at) {
    if (!burst || !at) return;
    engine::Instantiate(world(), *burst, {nullptr, at->transform().position(), engine::math::Identity()});
}

void AnimEventTriggers::Punch() {
    if (AudioManager_New* s = Sounds(world())) s->playBruiserPunchSound();
    Burst(punchParticle, Fist);
}

void AnimEventTriggers::ShootSound() {
    if (AudioManager_New* s = Sounds(world())) s->BruiserGunSound();
}

void AnimEventTriggers::Kick() {
    if (AudioManager_New* s = Sounds(world())) s->playKickSound();
    Burst(kickParticle, Leg);
}

void AnimEventTriggers::playDeathSound() {
    if (AudioManager_New* s = Sounds(world())) s->playerDeathSound();
}

void AnimEventTriggers::DeathFX() {
    if (PlayerController* p = Runner(world())) p->deathParticleFX();
}

void AnimEventTriggers::PlayerhitEnemy() {
    if (AudioManager_New* s = Sounds(world())) s->playerHitSound();
}

void AnimEventTriggers::FumbleSound() {
    if (AudioManager_New* s = Sounds(world())) s->FumbleHitSound();
}

void AnimEventTriggers::PlayWalkSound() {
    if (AudioManager_New* s = Sounds(world())) s->playerWalkSound();
}

void AnimEventTriggers::CheeringSound() {
    if (AudioManager_New* s = Sounds(world())) s->WinSound();
}

// Starts two independent effects: the manager's own particle system, played directly, and the
// player's swirl. Either one runs without the other.
void AnimEventTriggers::SwirlEffect() {
    if (AudioManager_New* s = Sounds(world())) {
        if (engine::ParticleSystem* swirl = s->swirlBruiser.get()) swirl->Play();
    }
    if (PlayerController* p = Runner(world())) p->Swirl();
}

void AnimEventTriggers::Confitte() {
    if (PlayerController* p = Runner(world())) p->HammerPEffect();
}

void AnimEventTriggers::shake() {
    if (cimp) cimp->GenerateImpulse();
}
