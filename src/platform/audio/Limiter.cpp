// The mix's peak limiter (see Limiter.h).
#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine {

// The gain added per frame: at 48000 Hz and 0.1 seconds it is 1/4800, so climbing from 0 to 1
// takes 4800 frames. The inner maximum keeps the divisor at 1 or more.
Limiter::Limiter(int sampleRate, int channels, float releaseSeconds)
    : channels_(std::max(1, channels)),
      releaseStep_(1.0f / std::max(1.0f, releaseSeconds * static_cast<float>(std::max(1, sampleRate)))) {}

// `scale` is the sample value that counts as full level. One gain serves all channels of a frame,
// which keeps their balance, and gain_ carries over to the next call.
template <typename Sample>
void Limiter::Run(std::span<Sample> samples, float scale) {
    const float makeup = 1.0f / kMixHeadroom;
    const size_t frameSize = static_cast<size_t>(channels_);
    for (size_t at = 0; at + frameSize <= samples.size(); at += frameSize) {
        float peak = 0;
        for (size_t c = 0; c < frameSize; ++c) {
            peak = std::max(peak, std::fabs(static_cast<float>(samples[at + c]) / scale) * makeup);
        }
        // Recover towards 1, but never past what keeps this frame under the ceiling.
        gain_ = std::min(1.0f, gain_ + releaseStep_);
        // The gain drops at once, within the frame that needs it; only the recovery is gradual.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        const float g = makeup * gain_;
        for (size_t c = 0; c < frameSize; ++c) {
            float v = static_cast<float>(samples[at + c]) * g;
            if constexpr (std::is_integral_v<Sample>) {
                samples[at + c] = static_cast<Sample>(std::lround(std::clamp(v, -scale * kCeiling, scale * kCeiling)));
            } else {
                samples[at + c] = v;
            }
        }
    }
}

void Limiter::Process(std::span<float> samples) { Run(samples, 1.0f); }

void Limiter::Process(std::span<int16_t> samples) { Run(samples, 32767.0f); }

}  // namespace engine
