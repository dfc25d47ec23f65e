#include "boss/BmoveupLevel.h"

#include "boss/Bmoveup.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"
#include "player/RunLevel.h"

GOBBLE_REGISTER(BmoveupLevel) {
    GOBBLE_FIELD(ordinaryFight);
    GOBBLE_FIELD(ragdollFight);
}

void BmoveupLevel::Awake() {
    engine::World& w = world();
    RunLevel* loader = RunLevel::registered(w).get();
    // Only a level start switches the fights: a layout created outside the game scene has none to switch.
    if (!loader || RunLevel::isBonus(w)) return;
    // A level without a ragdoll boss (a wall-run ending) keeps the scene's own ending.
    if (!Bmoveup::RowFor(w, loader->levelNumber())) return;
    engine::GameObject* ordinary = w.FindByPath(ordinaryFight);
    engine::GameObject* ragdoll = w.FindByPath(ragdollFight);
    if (!ragdoll) {
        engine::Log::Error(gameObject().name + ": BmoveupLevel.ragdollFight \"" + ragdollFight +
                           "\" is not in the scene; the level keeps its ordinary fight");
        return;
    }
    // Hidden before its start-up, the ordinary fight spawns no boss and touches neither the player nor
    // the screens.
    if (ordinary) ordinary->SetActive(false);
    ragdoll->SetActive(true);
    switched_ = true;
}
