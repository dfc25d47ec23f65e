#include "flow/LoadLevel.h"

#include "platform/fx/Light.h"
#include "platform/fx/Material.h"
#include "player/PathFollower.h"

GOBBLE_REGISTER(LoadLevel) {
    GOBBLE_FIELD(directionalLight);
    GOBBLE_FIELD(themes);
    GOBBLE_FIELD(chestpanel);
    GOBBLE_FIELD(materials);
    GOBBLE_FIELD(MaxLevelsinTheme);
    GOBBLE_FIELD(level1);
    GOBBLE_FIELD(level2);
    GOBBLE_FIELD(lpath1);
    GOBBLE_FIELD(lpath2);
    GOBBLE_FIELD(lpath3);
    GOBBLE_FIELD(playerpath);
    GOBBLE_FIELD(Sky_Boxes);
    GOBBLE_FIELD(Hammmer);
    GOBBLE_FIELD(BonusLevlNumber);
    GOBBLE_FIELD(BonusLevelId);
    GOBBLE_FIELD(ThisLevelNumber);
    GOBBLE_FIELD(currentTheme);
    GOBBLE_FIELD(currentlevel);
    GOBBLE_FIELD(check1);
    GOBBLE_OP(showChest);
}

void LoadLevel::Awake() {
    if (!instance(world())) instance(world()) = this;
}

void LoadLevel::Update() {
    check1 = isBonus(world());
}

void LoadLevel::showChest(bool check) {
    if (engine::GameObject* panel = chestpanel.get()) panel->SetActive(check);
}
