/*
 * Passes StartEvent to the audio manager's DragonFireOut and EditDescription to its DragonFireIn,
 * and stays silent when the world has no manager.
 */
#include "props/DragonFire.h"

#include "audio/AudioManager_New.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(DragonFire) {
    GOBBLE_OP(StartEvent);
    GOBBLE_OP(EditDescription);
}

void DragonFire::StartEvent() {
    if (AudioManager_New* a = AudioManager_New::instance(world()).get()) a->DragonFireOut();
}

void DragonFire::EditDescription() {
    if (AudioManager_New* a = AudioManager_New::instance(world()).get()) a->DragonFireIn();
}
