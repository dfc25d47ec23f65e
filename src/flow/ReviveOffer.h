// On a failure panel: which revive it offers. A runner the boss has knocked down in the fight is revived
// inside the fight, with the boss nearly beaten; any other death is revived at the revive point. Chosen
// each time the panel shows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ReviveOffer : public engine::Component {
public:
    // The revive at the revive point (PlayerController.WatchAdCallback).
    engine::Ref<engine::GameObject> Revive;
    // The revive inside the boss fight (PlayerController.BossKillAdCallback).
    engine::Ref<engine::GameObject> FightRevive;

    void OnEnable() override;
};
