/*
 * Removes this object after a delay, started either by a trigger contact on the breaker layer or
 * by a key press; both run the same coroutine, which waits and then destroys the object.
 */
#include "level/Destroywalls.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(Destroywalls) {}

void Destroywalls::Update() {
    // A developer shortcut that works in every build.
    if (engine::Input::Of(world()).GetKeyDown(engine::KeyCode::Alpha1)) StartSequence(RemoveLater());
}

void Destroywalls::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().layer == kBreakerLayer) StartSequence(RemoveLater());
}

engine::Sequence Destroywalls::RemoveLater() {
    co_await engine::WaitSeconds{kDelay};
    world().Destroy(&gameObject());
}
