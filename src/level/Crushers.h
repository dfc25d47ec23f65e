// A crusher that closes when the player reaches its trigger.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Animator;
}

class Crushers : public engine::Component {
public:
    // The first animator among the children.
    engine::Ref<engine::Animator> CrushWall1;
    engine::Ref<engine::Animator> CrushWall2;

    void OnEnable() override;
    void Update() override;
    void CrushWall();

private:
    bool firstEnabled_ = false;
};
