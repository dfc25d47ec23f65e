// The final stage of the mix. Every voice is mixed at kMixHeadroom of its volume, so that several loud
// voices together stay inside the sample range instead of clipping there; the limiter then brings the
// mix back up by the same factor and holds every sample at or under its ceiling (-1 dBFS). A frame that
// would pass the ceiling pulls the gain down at once; the gain then recovers over the release time. A
// mix that never needs it (one voice, or quiet ones) comes out exactly as loud as its sources ask.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

class Limiter {
public:
    // Voices are mixed at this share of their volume; the limiter's make-up gain is its inverse.
    static constexpr float kMixHeadroom = 0.5f;
    // -1 dBFS.
    static constexpr float kCeiling = 0.891f;

    Limiter(int sampleRate, int channels, float releaseSeconds = 0.15f);

    // In place, on interleaved frames of `channels` samples.
    void Process(std::span<float> samples);
    void Process(std::span<int16_t> samples);

    // The gain it applies on top of the make-up (1 when it is not limiting).
    float gain() const { return gain_; }

private:
    template <typename Sample>
    void Run(std::span<Sample> samples, float scale);

    int channels_;
    float releaseStep_;
    float gain_ = 1.0f;
};

}  // namespace engine
