// A wall piece that removes itself 1.5 s after the wall breaker brushes it.
#pragma once

#include "platform/core/Sequence.h"
#include "platform/core/World.h"

namespace engine {
class Collider;
}

class Destroywalls : public engine::Component {
public:
    // The wall breaker's layer, tested by number.
    static constexpr int kBreakerLayer = 13;
    static constexpr float kDelay = 1.5f;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Every entry runs its own countdown; the first to expire takes the piece.
    engine::Sequence RemoveLater();
};
