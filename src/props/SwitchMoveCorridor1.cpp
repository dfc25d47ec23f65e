/*
 * Finds its player and partner when created, then waits for the player to enter the trigger.
 * Firing re-arms the partner, moves the corridor and deactivates this object, so the two switches
 * take turns. The corridor jumps before the player is attached to it.
 */
#include "props/SwitchMoveCorridor1.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"
#include "props/CorridorPlayer.h"
#include "props/SwitchMoveCorridor2.h"

GOBBLE_REGISTER(SwitchMoveCorridor1) {
    GOBBLE_FIELD(corridor);
    GOBBLE_FIELD(player);
    GOBBLE_FIELD(switch2);
    GOBBLE_FIELD(isTriggered);
}

namespace {
const engine::Vec3 kCorridorPlace{12.4f, 111.6f, -77.9f};
}

void SwitchMoveCorridor1::Awake() {
    corridor_player::Take(player, controller, player ? player.get() : corridor_player::FindInScene(world()));
    if (switch2) switch2Ref = engine::Ref(switch2->GetComponent<SwitchMoveCorridor2>());
}

void SwitchMoveCorridor1::OnTriggerEnter(engine::Collider& other) {
    // With a player set, that object or one of the player's name passes; the tag counts only while
    // none is set.
    if (isTriggered || !corridor_player::Is(other.gameObject(), player.get())) return;
    if (!player) corridor_player::Take(player, controller, &other.gameObject());
    isTriggered = true;
    if (switch2) switch2->SetActive(true);
    // The partner's flag is still up from its own last firing and would make it ignore the player
    // once its object is active again.
    if (SwitchMoveCorridor2* partner = switch2Ref.get()) partner->isTriggered = false;
    MoveCorridor();
    gameObject().SetActive(false);
}

void SwitchMoveCorridor1::MoveCorridor() {
    if (!corridor) return;
    corridor->transform().SetLocalPosition(kCorridorPlace);
    corridor->transform().SetEulerAngles({0, 0, 0});
    // The player rides with the corridor from here on.
    if (player) player->transform().SetParent(&corridor->transform(), true);
}
