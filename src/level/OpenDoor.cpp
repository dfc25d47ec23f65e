#include "level/OpenDoor.h"

#include "level/LevelNames.h"
#include "level/LevelRunner.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(OpenDoor) {
    GOBBLE_FIELD(ThisStringName);
}

void OpenDoor::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelTags::kPlayer)) return;
    LevelRunner* player = LevelRunner::registered(world()).get();
    if (!player || ThisStringName == player->doorColour()) return;
    // The death runs on the gate, so it ends if the gate goes first.
    StartSequence(player->CheckHealthofObstracle());
}
