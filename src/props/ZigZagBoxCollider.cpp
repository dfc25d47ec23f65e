/*
 * Looks up its rigid body once at the start and turns on that body's gravity when a tagged object
 * hits it; further hits set the same flag again.
 */
#include "props/ZigZagBoxCollider.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(ZigZagBoxCollider) {}

void ZigZagBoxCollider::Start() {
    rb = engine::Ref(gameObject().GetComponent<engine::RigidBody>());
}

void ZigZagBoxCollider::OnCollisionEnter(engine::Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag("PressureMove")) return;
    if (engine::RigidBody* body = rb.get()) body->useGravity = true;
}
