// Frame time and the global time scale. Game time stops at time scale 0; unscaled time never does
// (the UI and popups run on it).
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled frame time of the current frame
    float unscaledDeltaTime = 0;  // real frame time of the current frame
    float timeScale = 1;
    double time = 0;  // game seconds since the world started
    double unscaledTime = 0;
    uint64_t frameCount = 0;  // frames begun so far; the first frame is 1
    static constexpr float kFixedDeltaTime = 0.02f;
    float fixedDeltaTime = kFixedDeltaTime;  // game seconds per physics step (WorldOptions::fixedStep)
};

}  // namespace engine
