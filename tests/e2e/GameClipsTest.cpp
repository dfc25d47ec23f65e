// The game's own sounds as a player hears them, decoded back from the shipped Ogg files (oggdec, from
// vorbis-tools, which the set-up installs to make them): every clip is mastered under -1 dBFS, and each
// music track changes along its length instead of repeating one bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "E2eSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr double kCeiling = 0.891;  // -1 dBFS

struct Decoded {
    std::vector<float> samples;  // the first channel
    int rate = 0;
};

// The clip as oggdec gives it back (16-bit WAV).
Decoded Decode(const fs::path& ogg, const fs::path& scratch) {
    const fs::path wav = scratch / (ogg.stem().string() + ".wav");
    Decoded out;
    if (e2e::RunCommand("oggdec --quiet -o " + e2e::Quote(wav.string()) + " " + e2e::Quote(ogg.string())) != 0)
        return out;
    std::vector<char> bytes;
    {
        std::ifstream in(wav, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The decoded file is many megabytes: it goes as soon as it is read.
    fs::remove(wav);
    // A canonical RIFF file: "fmt " then "data" chunks.
    size_t at = 12;
    int channels = 1;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 16 <= bytes.size()) {
            uint16_t ch = 0;
            uint32_t rate = 0;
            std::memcpy(&ch, &bytes[at + 10], 2);
            std::memcpy(&rate, &bytes[at + 12], 4);
            channels = std::max<int>(1, ch);
            out.rate = static_cast<int>(rate);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            const size_t end = std::min(bytes.size(), at + 8 + size);
            for (size_t i = at + 8; i + 2 <= end; i += 2 * static_cast<size_t>(channels)) {
                int16_t v = 0;
                std::memcpy(&v, &bytes[i], 2);
                out.samples.push_back(static_cast<float>(v) / 32767.0f);
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

std::vector<fs::path> Clips(const std::string& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(GOBBLE_PROJECT_DATA_DIR) / "audio" / folder)) {
        if (e.path().extension() == ".ogg") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(GameClips, EveryClipPeaksUnderMinusOneDbfs) {
    const auto scratch = e2e::ScratchDir();
    int checked = 0;
    for (const char* folder : {"Sfx", "Music"}) {
        for (const auto& clip : Clips(folder)) {
            Decoded d = Decode(clip, scratch);
            ASSERT_FALSE(d.samples.empty()) << clip << " did not decode";
            float peak = 0;
            for (float v : d.samples) peak = std::max(peak, std::fabs(v));
            EXPECT_LT(peak, kCeiling) << clip;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// The loudness of 50 ms windows, and how closely it matches itself shifted by 4 to 12 s (the track
// loops, so the shift wraps): a track that repeats one short pattern matches itself almost exactly.
double EnvelopeRepetition(const Decoded& d) {
    const size_t window = static_cast<size_t>(d.rate / 20);
    std::vector<double> env;
    for (size_t at = 0; at + window <= d.samples.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += static_cast<double>(d.samples[i]) * d.samples[i];
        env.push_back(std::sqrt(sum / static_cast<double>(window)));
    }
    double mean = 0;
    for (double v : env) mean += v;
    mean /= static_cast<double>(env.size());
    double var = 0;
    for (double& v : env) {
        v -= mean;
        var += v * v;
    }
    double best = -1;
    const size_t n = env.size();
    for (size_t lag = 80; lag <= 240 && lag < n; ++lag) {
        double c = 0;
        for (size_t i = 0; i < n; ++i) c += env[i] * env[(i + lag) % n];
        best = std::max(best, c / var);
    }
    return best;
}

TEST(GameClips, EachMusicTrackChangesAlongItsLength) {
    const auto scratch = e2e::ScratchDir();
    const auto tracks = Clips("Music");
    ASSERT_EQ(tracks.size(), 3u);
    for (const auto& track : tracks) {
        Decoded d = Decode(track, scratch);
        ASSERT_GT(d.samples.size(), static_cast<size_t>(d.rate) * 60) << track;
        // One bar looped for the whole track scores 0.96-0.99 here; sections that change bring it down.
        EXPECT_LT(EnvelopeRepetition(d), 0.85) << track;
        // Its quietest and loudest stretches of 4 s differ: the sections change intensity.
        const size_t span = static_cast<size_t>(d.rate) * 4;
        double quietest = 1e9, loudest = 0;
        for (size_t at = 0; at + span <= d.samples.size(); at += span / 2) {
            double sum = 0;
            for (size_t i = at; i < at + span; ++i) sum += static_cast<double>(d.samples[i]) * d.samples[i];
            const double rms = std::sqrt(sum / static_cast<double>(span));
            quietest = std::min(quietest, rms);
            loudest = std::max(loudest, rms);
        }
        EXPECT_GT(loudest, 1.4 * quietest) << track;
    }
}

}  // namespace
