// On the menu's coin counter: when the saved coins went up across a scene load (the level's claim pays
// and loads the scene again), coins fly from the middle of the screen to the counter and it counts up from
// the old balance to the new one. A balance that moves while a scene lives (the shop, the chests) just
// shows, as the screen manager writes it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Math.h"

namespace engine {
class Text;
}  // namespace engine

class CoinCountUp : public engine::Component {
public:
    // The balance seen last, kept by the world across scene loads.
    struct Shared {
        bool known = false;
        int32_t coins = 0;
    };

    engine::Ref<engine::Text> label;
    // The flying coins, hidden as laid out; each flies from `flyFrom` to `flyTo` (their anchored
    // positions), one after another.
    std::vector<engine::Ref<engine::GameObject>> flyers;
    engine::Vec2 flyFrom{0, 0};
    engine::Vec2 flyTo{0, 0};
    // Seconds of the count, and of one coin's flight.
    float seconds = 1.0f;
    float flight = 0.45f;

    void Start() override;
    void Update() override;
    bool counting() const { return counting_; }

private:
    bool counting_ = false;
    float elapsed_ = 0;
    int32_t from_ = 0, to_ = 0;
};
