// A bench piece for trying a child animator's bool "Test"; nothing in the game calls it.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Animator;
}

class TestTrigger : public engine::Component {
public:
    // The first animator among the children.
    engine::Ref<engine::Animator> Testanim;

    void OnEnable() override;
    void AttackPlayerTest();

private:
    bool firstEnabled_ = false;
};
