// One of a pair of trigger switches that move a corridor piece: when the player walks in, the corridor
// jumps to its second place and the player steps off it, this switch goes away and its partner is armed.
#pragma once

#include "platform/core/World.h"

namespace engine {
class CharacterController;
class Collider;
}  // namespace engine
class SwitchMoveCorridor1;

class SwitchMoveCorridor2 : public engine::Component {
public:
    engine::Ref<engine::GameObject> corridor;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> switch1;
    bool isTriggered = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<SwitchMoveCorridor1> switch1Ref;
    void MoveCorridor();
};
