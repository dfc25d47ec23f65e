// A sword soldier that patrols across the track and swings at the player who reaches it.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Animator;
}

class SwordSoldier : public engine::Component {
public:
    // The patrol turns at these world x values, whichever way the soldier faces: only a soldier whose
    // right axis points along world -x (facing back along the track) stays between them.
    static constexpr float kTurnHighX = 3;
    static constexpr float kTurnLowX = -1.2f;

    // The soldier's own animator.
    engine::Ref<engine::Animator> thisanim;
    // Units per second along the soldier's own right axis; 0 once it has attacked.
    float speed = 0.4f;
    // True walks along +right, false along -right.
    bool moveright = true;
    // The world x when first enabled; kept for the layouts, read by nothing.
    float Xpos = 0;

    void OnEnable() override;
    void Update() override;
    void Movement();
    // The patrol stops for good and the soldier swings.
    void AttackPlayer();
    void Dead();
    // Called by the swing clip.
    void playSwingSound();

private:
    bool firstEnabled_ = false;
};
