// On a result panel: the claim control stays hidden for `timer` seconds after each showing of the panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LevelFailedClaim : public engine::Component {
public:
    engine::Ref<engine::GameObject> butClaim;
    // Seconds before the claim control shows.
    float timer = 3.0f;
    // Seconds since the panel was shown.
    float curTime = 0;

    void OnEnable() override;
    void Update() override;
};
