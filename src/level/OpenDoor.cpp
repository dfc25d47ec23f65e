#include "level/OpenDoor.h"

#include "level/LevelNames.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"
#include "player/PlayerController.h"

GOBBLE_REGISTER(OpenDoor) {
    GOBBLE_FIELD(ThisStringName);
}

void OpenDoor::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelTags::kPlayer)) return;
    PlayerController* player = PlayerController::instance(world()).get();
    if (!player || ThisStringName == player->Colordoor) return;
    // The death runs on the gate, so it ends if the gate goes first.
    StartSequence(player->CheckHealthofObstracle());
}
