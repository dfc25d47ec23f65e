/*
 * Sends the corridor to its other place and lets the player go, re-arming the first switch and
 * deactivating its own object. The player's controller, taken together with the player, is off
 * while the corridor jumps and on again before the player is detached.
 */
#include "props/SwitchMoveCorridor2.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"
#include "props/CorridorPlayer.h"
#include "props/SwitchMoveCorridor1.h"

GOBBLE_REGISTER(SwitchMoveCorridor2) {
    GOBBLE_FIELD(corridor);
    GOBBLE_FIELD(player);
    GOBBLE_FIELD(switch1);
    GOBBLE_FIELD(isTriggered);
}

namespace {
const engine::Vec3 kCorridorPlace{78.086f, 204.56f, -50.707f};
const engine::Vec3 kCorridorTurn{0, -90, 0};
}  // namespace

void SwitchMoveCorridor2::Awake() {
    corridor_player::Take(player, controller, player ? player.get() : corridor_player::FindInScene(world()));
    if (switch1) switch1Ref = engine::Ref(switch1->GetComponent<SwitchMoveCorridor1>());
}

void SwitchMoveCorridor2::OnTriggerEnter(engine::Collider& other) {
    if (isTriggered || !corridor_player::Is(other.gameObject(), player.get())) return;
    // Has to come before the move, which needs the controller as well as the player.
    if (!player) corridor_player::Take(player, controller, &other.gameObject());
    isTriggered = true;
    if (switch1) switch1->SetActive(true);
    if (SwitchMoveCorridor1* partner = switch1Ref.get()) partner->isTriggered = false;
    MoveCorridor();
    gameObject().SetActive(false);
}

void SwitchMoveCorridor2::MoveCorridor() {
    engine::CharacterController* cc = controller.get();
    // The controller would fight the jump of the piece it stands on.
    if (cc) cc->SetEnabled(false);
    if (corridor) {
        corridor->transform().SetLocalPosition(kCorridorPlace);
        corridor->transform().SetEulerAngles(kCorridorTurn);
    }
    if (cc) cc->SetEnabled(true);
    // Detaching comes after the jump: a player the first switch made a child of the corridor is
    // carried along with it, and would be left behind if it were detached first.
    if (player) player->transform().SetParent(nullptr, true);
}
