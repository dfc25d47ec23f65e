#include "boss/Enemy_Boss.h"

#include "flow/ScoreUI.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(Enemy_Boss) {
    GOBBLE_FIELD(Banim);
    GOBBLE_FIELD(pivot);
    GOBBLE_FIELD(FMtimer);
    GOBBLE_FIELD(timer);
    GOBBLE_FIELD(SpdUp);
    GOBBLE_FIELD(UiScore);
    GOBBLE_FIELD(player);
    GOBBLE_FIELD(deathCanvas);
    GOBBLE_FIELD(Claim);
    GOBBLE_FIELD(Total);
    GOBBLE_FIELD(GrowText);
    GOBBLE_FIELD(CoinTxt);
    GOBBLE_FIELD(BossStregth);
    GOBBLE_FIELD(ChestSlider);
    GOBBLE_FIELD(KeyCount);
    GOBBLE_FIELD(total);
    GOBBLE_FIELD(rigidbody);
    GOBBLE_FIELD(Playerdead);
    GOBBLE_FIELD(StartPosition);
    GOBBLE_FIELD(start);
    GOBBLE_FIELD(PSLevelWon);
    GOBBLE_FIELD(camDupli);
    GOBBLE_FIELD(TapTapText);
    GOBBLE_FIELD(End_target);
    GOBBLE_FIELD(BossMolds);
    GOBBLE_FIELD(HitFloor);
}
