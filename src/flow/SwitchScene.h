// In the start scene: hands over to the game scene 1.5 s after the scene starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

class SwitchScene : public engine::Component {
public:
    float timer = 0;
    bool isSwich = false;

    void OnEnable() override;
    engine::Sequence Switch();

private:
    bool firstEnabled_ = false;
};
