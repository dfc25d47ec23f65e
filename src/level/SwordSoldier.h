// A sword soldier that patrols across the track and swings at the player who reaches it.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Animator;
}

class SwordSoldier : public engine::Component {
public:
    engine::Ref<engine::Animator> thisanim;
    // Units per second along the soldier's own right axis; 0 once it has attacked.
    float speed = 0.4f;
    bool moveright = true;
    float Xpos = 0;

    void OnEnable() override;
    // The patrol stops for good and the soldier swings.
    void AttackPlayer();
    void Dead();

private:
    bool firstEnabled_ = false;
};
