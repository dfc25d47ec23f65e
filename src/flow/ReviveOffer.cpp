/*
 * Sets the two revive controls to opposite states at each enable, by how the player died.
 */
#include "flow/ReviveOffer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "player/PlayerController.h"

GOBBLE_REGISTER(ReviveOffer) {
    GOBBLE_FIELD(Revive);
    GOBBLE_FIELD(FightRevive);
}

void ReviveOffer::OnEnable() {
    PlayerController* player = PlayerController::instance(world()).get();
    // With no player registered, the ordinary revive is offered.
    const bool inFight = player && player->BeatenInTheFight();
    if (engine::GameObject* o = Revive.get()) o->SetActive(!inFight);
    if (engine::GameObject* o = FightRevive.get()) o->SetActive(inFight);
}
