// The music-tiles puzzle: every sixth tile step closes the gate, as long as the scene has enough red
// tiles for the count to get there.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.h"

namespace engine {
class Animator;
}

class ColorChanger : public engine::Component {
public:
    static constexpr int32_t kStepsToClose = 6;

    // The gate's animator, on this object.
    engine::Ref<engine::Animator> GateClose;
    // Tile steps counted so far.
    int32_t ID = 0;
    // Every "Red" tile in the scene when first enabled.
    std::vector<engine::Ref<engine::GameObject>> Tiles;

    void OnEnable() override;
    void CountTiles();

private:
    bool firstEnabled_ = false;
};
