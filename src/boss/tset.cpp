/*
 * Starts a launch sequence on every frame while the flag is set; each one sets the velocity, then
 * clears the flag five seconds later.
 */
#include "boss/tset.h"

#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(tset) {
    GOBBLE_FIELD(tester);
    GOBBLE_FIELD(rigidbody);
}

void tset::Update() {
    if (tester) StartSequence(startagain());
}

engine::Sequence tset::startagain() {
    if (engine::RigidBody* body = rigidbody.get()) body->SetVelocity({0, 1, 10});
    co_await engine::WaitSeconds{5};
    tester = false;
}
