// The sample store's button row: marks the buttons of a bought item by their object name.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace engine {
class Button;
}

class Shop : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> buttons;
    float percentThreshold = 0.3f;
    float easing = 0.5f;

    static constexpr const char* kBoughtText = "Bought";

    void OnEnable() override;

    // Every button whose object name is `mat` in decimal gets "Bought" on its first label.
    void ChageTxt(int32_t mat);
    engine::Vec3 location() const { return Location; }

private:
    bool started_ = false;
    engine::Vec3 Location{0, 0, 0};
    float clampx = 0;
    int32_t currentMove = 1;
    int32_t MaxMoves = 2;
};
