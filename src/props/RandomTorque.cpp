/*
 * Draws a push of up to 40 either way along x and z, with none upward, and a torque of up to 20
 * either way about each axis. Without a rigid body it does nothing.
 */
#include "props/RandomTorque.h"

#include "platform/core/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(RandomTorque) {}

void RandomTorque::Start() {
    engine::RigidBody* body = gameObject().GetComponent<engine::RigidBody>();
    if (!body) return;
    engine::Random& r = world().random();
    float a = r.Range(-20.0f, 20.0f);
    float b = r.Range(-20.0f, 20.0f);
    body->AddForce({2 * a, 0, 2 * b});
    float c = r.Range(-20.0f, 20.0f);
    float d = r.Range(-20.0f, 20.0f);
    float e = r.Range(-20.0f, 20.0f);
    body->AddTorque({c, d, e});
}
