#include "boss/Enemy_Boss.h"

#include "flow/ScoreUI.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(Enemy_Boss) {
    type.Field("Banim", &Enemy_Boss::Banim)
        .Field("pivot", &Enemy_Boss::pivot)
        .Field("FMtimer", &Enemy_Boss::FMtimer)
        .Field("timer", &Enemy_Boss::timer)
        .Field("SpdUp", &Enemy_Boss::SpdUp)
        .Field("UiScore", &Enemy_Boss::UiScore)
        .Field("player", &Enemy_Boss::player)
        .Field("deathCanvas", &Enemy_Boss::deathCanvas)
        .Field("Claim", &Enemy_Boss::Claim)
        .Field("Total", &Enemy_Boss::Total)
        .Field("GrowText", &Enemy_Boss::GrowText)
        .Field("CoinTxt", &Enemy_Boss::CoinTxt)
        .Field("BossStregth", &Enemy_Boss::BossStregth)
        .Field("ChestSlider", &Enemy_Boss::ChestSlider)
        .Field("KeyCount", &Enemy_Boss::KeyCount)
        .Field("total", &Enemy_Boss::total)
        .Field("rigidbody", &Enemy_Boss::rigidbody)
        .Field("Playerdead", &Enemy_Boss::Playerdead)
        .Field("StartPosition", &Enemy_Boss::StartPosition)
        .Field("start", &Enemy_Boss::start)
        .Field("PSLevelWon", &Enemy_Boss::PSLevelWon)
        .Field("camDupli", &Enemy_Boss::camDupli)
        .Field("TapTapText", &Enemy_Boss::TapTapText)
        .Field("End_target", &Enemy_Boss::End_target)
        .Field("BossMolds", &Enemy_Boss::BossMolds)
        .Field("HitFloor", &Enemy_Boss::HitFloor);
}
