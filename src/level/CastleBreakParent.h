// The castle at the end of a boss level: the boss walking into it swaps it, once, for falling pieces.
#pragma once

#include <vector>

#include "platform/core/World.h"
#include "platform/scene/Resources.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

class CastleBreakParent : public engine::Component {
public:
    // The layer whose bodies smash the castle.
    static constexpr std::string_view kBreakerLayer = "Boss";

    // The broken castle, pieces with rigid bodies.
    engine::Prefab destroyedcastle;
    // The pieces of the broken copy.
    std::vector<engine::Ref<engine::RigidBody>> rigidbodies;
    bool breaked = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void BreakCastle();
};
