// The seedable generator: replayable sequences and the ranges the game relies on, down to the ends.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// One mixed stream of calls, as a game frame would make them.
std::vector<double> Draws(Random& random) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(random.Range(0, 8));
        out.push_back(random.Range(-20.0f, 20.0f));
        out.push_back(random.Value());
        out.push_back(random.Range(kMin, kMax));
    }
    return out;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(1234);
    Random b(1234);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));

    Random other(1235);
    EXPECT_NE(first, Draws(other));

    a.Seed(1234);
    EXPECT_EQ(first, Draws(a));
}

// Pinned output: the sequence for a seed must not change with the compiler, the standard library or a
// refactor, or recorded runs stop replaying.
TEST(RandomTest, TheSequenceForASeedIsPinned) {
    Random random(42);
    std::array<int32_t, 6> ints{};
    for (auto& v : ints) v = random.Range(0, 100);
    EXPECT_EQ(ints, (std::array<int32_t, 6>{6, 24, 50, 62, 81, 28}));
    std::array<float, 4> floats{};
    for (auto& v : floats) v = random.Range(0.5f, 2.0f);
    EXPECT_EQ(floats, (std::array<float, 4>{1.36185551f, 1.05933154f, 0.910811126f, 1.0854063f}));
    EXPECT_EQ(random.Range(kMin, kMax), -1897348168);
}

TEST(RandomTest, IntegerRangesAreHalfOpen) {
    Random random(7);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int32_t v = random.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[static_cast<size_t>(v)];
    }
    for (int count : seen) EXPECT_GT(count, 900);

    struct Case {
        int32_t min;
        int32_t max;
        int32_t only;
    };
    const Case single[] = {
        {5, 5, 5},   {5, 4, 5}, {kMax, kMin, kMax}, {kMax - 1, kMax, kMax - 1}, {kMin, kMin + 1, kMin},
        {-1, 0, -1},
    };
    for (const Case& c : single) {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(random.Range(c.min, c.max), c.only) << c.min << ".." << c.max;
    }
}

// The widest range covers all of int32 but the top value, evenly (eight equal buckets).
TEST(RandomTest, TheWidestIntegerRangeIsEven) {
    Random random(99);
    std::array<int, 8> buckets{};
    constexpr int kDraws = 80000;
    for (int i = 0; i < kDraws; ++i) {
        const int32_t v = random.Range(kMin, kMax);
        ASSERT_NE(v, kMax);
        ++buckets[static_cast<size_t>((static_cast<int64_t>(v) - kMin) >> 29)];
    }
    for (int count : buckets) EXPECT_NEAR(count, kDraws / 8, kDraws / 80);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(std::numeric_limits<uint64_t>::max()), 1.0f);
    EXPECT_GT(Random::UnitFromBits(uint64_t{1} << 40), 0.0f);
    EXPECT_LT(Random::UnitFromBits(std::numeric_limits<uint64_t>::max() - (uint64_t{1} << 40)), 1.0f);

    struct Case {
        float min;
        float max;
    };
    const Case cases[] = {
        {0.5f, 2.0f}, {-20.0f, 20.0f}, {2.0f, 0.5f}, {-FLT_MAX, FLT_MAX}, {1e-30f, 1e30f},
    };
    Random random(3);
    for (const Case& c : cases) {
        const float low = std::fmin(c.min, c.max);
        const float high = std::fmax(c.min, c.max);
        float smallest = high;
        float largest = low;
        for (int i = 0; i < 5000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(v)) << c.min << ".." << c.max;
            ASSERT_GE(v, low) << c.min << ".." << c.max;
            ASSERT_LE(v, high) << c.min << ".." << c.max;
            smallest = std::fmin(smallest, v);
            largest = std::fmax(largest, v);
        }
        // The draws spread over the range rather than sitting at one end.
        EXPECT_LT(smallest, low + (high / 4 - low / 4)) << c.min << ".." << c.max;
        EXPECT_GT(largest, high - (high / 4 - low / 4)) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(random.Range(0.25f, 0.25f), 0.25f);

    // A range one float wide: both ends come up, nothing else does.
    const float next = std::nextafter(1.0f, 2.0f);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Range(1.0f, next);
        ASSERT_TRUE(v == 1.0f || v == next) << v;
        (v == 1.0f ? sawLow : sawHigh) = true;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    for (int i = 0; i < 5000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

}  // namespace
}  // namespace engine
