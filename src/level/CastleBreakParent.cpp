/*
 * Swaps the castle for a physics-driven copy on contact with the breaker layer. OnTriggerEnter
 * filters by the breaked flag and the layer, then BreakCastle plays the sound, spawns the copy,
 * hands its bodies over to gravity and hides this object.
 */
#include "level/CastleBreakParent.h"

#include "audio/AudioManager_New.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(CastleBreakParent) {
    GOBBLE_FIELD(destroyedcastle);
    GOBBLE_FIELD(breaked);
    GOBBLE_OP(BreakCastle);
}

void CastleBreakParent::OnTriggerEnter(engine::Collider& other) {
    if (breaked) return;
    const int bossLayer = world().layers().NameToLayer(kBreakerLayer);
    if (bossLayer >= 0 && other.gameObject().layer == bossLayer) BreakCastle();
}

void CastleBreakParent::BreakCastle() {
    if (AudioManager_New* audio = AudioManager_New::instance(world()).get()) audio->WallHitSound();
    rigidbodies.clear();
    if (destroyedcastle) {
        // The pieces belong to the world, so they stay when the castle goes.
        engine::GameObject* broken = engine::Instantiate(
            world(), *destroyedcastle, {nullptr, transform().position(), transform().rotation()});
        if (broken) {
            for (engine::RigidBody* body : broken->GetComponentsInChildren<engine::RigidBody>()) {
                body->isKinematic = false;
                body->useGravity = true;
                rigidbodies.emplace_back(body);
            }
        }
    }
    // The delayed destroy is requested only when the copy supplied bodies; otherwise the castle is
    // just deactivated below and stays in the world.
    if (!rigidbodies.empty()) world().Destroy(&gameObject(), 2);
    breaked = true;
    gameObject().SetActive(false);
}
