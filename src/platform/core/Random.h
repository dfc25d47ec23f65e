// The game's random numbers: a seedable generator whose draws are the same on every platform and
// standard library, so a seed replays a run (tests, bug reports).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0) : engine_(seed) {}

    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Uniform integer in [min, max); min when max <= min.
    int32_t Range(int32_t min, int32_t max);
    // Uniform float in [min, max], both ends included (also when max < min).
    float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    float Value();

    // The mapping Value() applies to one raw 64-bit draw: 0 gives 0, all ones give exactly 1.
    static float UnitFromBits(uint64_t bits);

private:
    // The engine's output sequence is fixed by the C++ standard; the library's distributions are not,
    // so the mappings to ranges are our own.
    std::mt19937_64 engine_;
};

}  // namespace engine
