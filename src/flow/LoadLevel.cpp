#include "flow/LoadLevel.h"

#include "platform/fx/Light.h"
#include "platform/fx/Material.h"
#include "player/PathFollower.h"

GOBBLE_REGISTER(LoadLevel) {
    type.Field("directionalLight", &LoadLevel::directionalLight)
        .Field("themes", &LoadLevel::themes)
        .Field("chestpanel", &LoadLevel::chestpanel)
        .Field("materials", &LoadLevel::materials)
        .Field("MaxLevelsinTheme", &LoadLevel::MaxLevelsinTheme)
        .Field("level1", &LoadLevel::level1)
        .Field("level2", &LoadLevel::level2)
        .Field("lpath1", &LoadLevel::lpath1)
        .Field("lpath2", &LoadLevel::lpath2)
        .Field("lpath3", &LoadLevel::lpath3)
        .Field("playerpath", &LoadLevel::playerpath)
        .Field("Sky_Boxes", &LoadLevel::Sky_Boxes)
        .Field("Hammmer", &LoadLevel::Hammmer)
        .Field("BonusLevlNumber", &LoadLevel::BonusLevlNumber)
        .Field("BonusLevelId", &LoadLevel::BonusLevelId)
        .Field("ThisLevelNumber", &LoadLevel::ThisLevelNumber)
        .Field("currentTheme", &LoadLevel::currentTheme)
        .Field("currentlevel", &LoadLevel::currentlevel)
        .Field("check1", &LoadLevel::check1)
        .Op("showChest", &LoadLevel::showChest);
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
