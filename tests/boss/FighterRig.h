// What the rigs of both boss fighters give a fighter alike: the attack interval, the screens, the runner,
// the body, the start marker and the result panel's widgets made afresh in the rig's world.
#pragma once

#include <string>

#include "boss/BossFighterBase.h"
#include "flow/ScoreUI.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bosstest {

// Returns the claim button, not yet pressable, on the inactive claim panel.
inline engine::Button* WireFighter(engine::World& w, BossFighterBase& fighter, ScoreUI* ui,
                                   engine::GameObject& playerObj, engine::RigidBody* body,
                                   engine::GameObject& startObj) {
    auto label = [&](const std::string& name) {
        return engine::Ref(w.CreateObject(name).AddComponent<engine::Text>());
    };
    auto panel = [&](const std::string& name) {
        engine::GameObject& o = w.CreateObject(name);
        o.SetActive(false);
        return engine::Ref(&o);
    };
    fighter.FMtimer = 1;
    fighter.UiScore = engine::Ref(ui);
    fighter.player = engine::Ref(&playerObj);
    fighter.rigidbody = engine::Ref(body);
    fighter.StartPosition = engine::Ref(&startObj);
    fighter.GrowText = label("GrowText");
    fighter.CoinTxt = label("CoinTxt");
    fighter.KeyCount = label("KeyCount");
    fighter.Total = label("Total");
    fighter.BossStregth = label("BossStregth");
    fighter.ChestSlider = engine::Ref(w.CreateObject("ChestSlider").AddComponent<engine::Slider>());
    fighter.deathCanvas = panel("ResultPanel");
    fighter.Claim = panel("Claim");
    engine::Button* claimButton = fighter.Claim->AddComponent<engine::Button>();
    claimButton->interactable = false;
    fighter.camDupli = panel("CamDupli");
    fighter.TapTapText = engine::Ref(&w.CreateObject("TapTap"));
    fighter.End_target = panel("End");
    return claimButton;
}

}  // namespace bosstest
