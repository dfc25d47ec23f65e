// A door that opens for the player: one entry fires all three colour openings on the door's animator.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class ColorDoors : public engine::Component {
public:
    // The first door made; nothing reads it.
    struct Shared {
        engine::Ref<ColorDoors> instance;
    };
    static engine::Ref<ColorDoors>& instance(engine::World& w) { return w.Statics<Shared>().instance; }

    // All three are the animator on the door's object or its nearest ancestor.
    engine::Ref<engine::Animator> DoorOpenGreen;
    engine::Ref<engine::Animator> DoorOpenRed;
    engine::Ref<engine::Animator> DoorOpenYellow;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void GreenDoor();
    void RedDoor();
    void YellowDoor();

private:
    bool firstEnabled_ = false;
};
