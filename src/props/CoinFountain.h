// A fountain beside the track: every `interval` seconds it takes a coin from the pool on its object (or a
// child), shows it and throws it up from its spout; after `lifetime` seconds in the air the coin goes back to
// the pool.
#pragma once

#include <vector>

#include "platform/core/World.h"

class Pool;

class CoinFountain : public engine::Component {
public:
    float interval = 0.4f;
    float lifetime = 1.4f;
    float launchSpeed = 6.0f;
    // How fast a coin drifts sideways from the spout.
    float spread = 1.2f;
    // The spout, above the fountain's own position.
    float spoutHeight = 1.0f;

    void Update() override;

    // Coins in the air now.
    size_t inFlight() const { return flights_.size(); }

private:
    struct Flight {
        engine::Ref<engine::GameObject> coin;
        engine::Vec3 from;
        engine::Vec3 velocity;
        float age = 0;
    };
    engine::Ref<Pool> pool_;
    std::vector<Flight> flights_;
    float sinceLaunch_ = 0;
    int launches_ = 0;

    void Launch();
};
