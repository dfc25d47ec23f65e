// A wall that slides aside when the player reaches its trigger.
#pragma once

#include "platform/core/Sequence.h"
#include "platform/core/World.h"

namespace engine {
class Animator;
}

class PushWalls : public engine::Component {
public:
    // The first animator among the children; its slide runs on the bool "PushWall".
    engine::Ref<engine::Animator> pushWall;

    void OnEnable() override;
    // The wall slides at once; its sound follows half a second later.
    void PushWall();

private:
    engine::Sequence PushSound();
    bool firstEnabled_ = false;
};
