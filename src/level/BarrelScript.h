// A barrel that rolls when the player passes its hint arrow.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Animator;
}

class BarrelScript : public engine::Component {
public:
    // The first animator among the children.
    engine::Ref<engine::Animator> Barrel;

    void OnEnable() override;
    void BarrelMove();

private:
    bool firstEnabled_ = false;
};
