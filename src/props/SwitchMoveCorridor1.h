// One of a pair of trigger switches that move a corridor piece: when the player walks in, the corridor
// jumps to its first place and the player rides on it, this switch goes away and its partner is armed.
#pragma once

#include "platform/core/World.h"

namespace engine {
class CharacterController;
class Collider;
}  // namespace engine
class SwitchMoveCorridor2;

class SwitchMoveCorridor1 : public engine::Component {
public:
    engine::Ref<engine::GameObject> corridor;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> switch2;
    bool isTriggered = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<SwitchMoveCorridor2> switch2Ref;
    void MoveCorridor();
};
