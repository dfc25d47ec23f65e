// A trigger volume that wakes a piece of scenery when the runner passes: it sets the bool `param` on every
// animator of `target` (itself and its children), once. Without a target it wakes its parent, so a cue laid
// beside a placed template needs no reference into it.
#pragma once

#include <string>

#include "platform/core/World.h"

namespace engine {
class Collider;
}

class RunnerCue : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    std::string param;
    bool fired = false;

    void OnTriggerEnter(engine::Collider& other) override;
};
