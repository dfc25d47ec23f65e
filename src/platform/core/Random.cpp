// Portable mappings from 64-bit draws to the ranges the game asks for.
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // Computed in 64 bits: max - min overflows int32 for wide ranges.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejecting the top sliver of draws that would favour the low values keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::UnitFromBits(uint64_t bits) {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 (not 2^24) lets the top draw reach 1.
    // Done in double: exact operands and one correctly rounded division give the same result everywhere.
    constexpr double kTop = static_cast<double>((uint64_t{1} << 24) - 1);
    return static_cast<float>(static_cast<double>(bits >> 40) / kTop);
}

float Random::Value() {
    return UnitFromBits(engine_());
}

float Random::Range(float min, float max) {
    const float t = Value();
    if (!std::isfinite(min) || !std::isfinite(max)) return min;
    // In double, max - min cannot overflow (e.g. -FLT_MAX..FLT_MAX), and the clamp keeps rounding
    // from stepping past either end.
    const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * static_cast<double>(t);
    const auto [low, high] = std::minmax(min, max);
    return std::clamp(static_cast<float>(value), low, high);
}

}  // namespace engine
