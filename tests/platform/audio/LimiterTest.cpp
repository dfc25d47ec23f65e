// The mix's limiter: voices come in at the mix's headroom share of their volume and leave as loud as
// they asked, unless together they would pass -1 dBFS, where the limiter holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/Limiter.h"

namespace {

using engine::Limiter;

constexpr int kRate = 1000;
constexpr float kTau = 6.2831853f;

// `seconds` of a 50 Hz sine whose mixed level (what the voices ask for together) is `level`, as the
// mixer hands it over: at the headroom share.
std::vector<float> Mixed(float level, float seconds, int channels = 1) {
    std::vector<float> out;
    const int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        float v = level * Limiter::kMixHeadroom * std::sin(kTau * 50.0f * static_cast<float>(i) / kRate);
        for (int c = 0; c < channels; ++c) out.push_back(c == 0 ? v : -0.5f * v);
    }
    return out;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Limiter, GivesBackTheHeadroomAndHoldsTheCeiling) {
    struct Case {
        float level;     // what the voices ask for together (1 = full scale)
        float expected;  // the peak that comes out
    };
    const Case cases[] = {
        {0.25f, 0.25f},                    // a quiet voice: untouched
        {0.8f, 0.8f},                      // one loud voice under the ceiling: untouched
        {1.4f, Limiter::kCeiling},         // music and an effect at full volume
        {1.99f, Limiter::kCeiling},        // as loud as the headroom lets a mix get
    };
    for (const Case& c : cases) {
        Limiter limiter(kRate, 1);
        auto s = Mixed(c.level, 1.0f);
        limiter.Process(s);
        EXPECT_NEAR(Peak(s), c.expected, 0.01f) << "level " << c.level;
        EXPECT_LE(Peak(s), Limiter::kCeiling + 1e-6f) << "level " << c.level;
    }
}

TEST(Limiter, RecoversAfterTheLoudPartWithinItsRelease) {
    Limiter limiter(kRate, 1, 0.15f);
    auto loud = Mixed(1.9f, 0.5f);
    limiter.Process(loud);
    EXPECT_LT(limiter.gain(), 0.5f);
    // A quiet voice alone afterwards: ducked for the release time, then as loud as it asks again.
    auto quiet = Mixed(0.5f, 0.5f);
    limiter.Process(quiet);
    EXPECT_LT(Peak(quiet, 0, 40), 0.45f);
    EXPECT_NEAR(Peak(quiet, 200), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

TEST(Limiter, ChannelsOfAFrameShareOneGain) {
    Limiter limiter(kRate, 2);
    auto s = Mixed(1.6f, 0.3f, 2);
    const auto before = s;
    limiter.Process(s);
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        if (std::fabs(before[i]) < 1e-3f) continue;
        // The right channel stays at its -0.5 of the left: the image does not move.
        ASSERT_NEAR(s[i + 1] / s[i], -0.5f, 1e-4f) << "frame " << i / 2;
    }
    EXPECT_LE(Peak(s), Limiter::kCeiling + 1e-6f);
}

TEST(Limiter, SixteenBitMixesNeverReachFullScale) {
    Limiter limiter(kRate, 1);
    // The mixer's own sum already at full scale (every voice loud at once).
    std::vector<int16_t> s(400);
    for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 10) % 2 ? 32767 : -32768;
    limiter.Process(std::span(s));
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LE(peak, static_cast<int>(Limiter::kCeiling * 32767) + 1);
    EXPECT_GT(peak, static_cast<int>(0.85f * 32767));
}

}  // namespace
