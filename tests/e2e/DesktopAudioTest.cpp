// The desktop game's sound goes through SDL_mixer: SDL's disk driver writes what was mixed to a file, so
// the test hears a clip that a scene plays, at the volume its source asks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"

namespace {

using e2e::Quote;
using e2e::ReadFile;

// What the game put out (the mixer runs 16-bit, two channels) while it played the scene `objects` for
// 30 frames, with `clips` (paths under audio/) copied from `from` into its content.
std::vector<int16_t> Heard(const std::string& objects, const std::filesystem::path& from,
                           const std::vector<std::string>& clips, std::string& console) {
    auto dir = e2e::ScratchDir();
    std::filesystem::create_directories(dir / "content/scenes");
    for (const std::string& clip : clips) {
        std::filesystem::create_directories((dir / "content/audio" / clip).parent_path());
        std::filesystem::copy_file(from / clip, dir / "content/audio" / clip);
    }
    std::ofstream(dir / "content/scenes/speaker.json") << R"({"objects": )" << objects << "}";
    const auto heard = dir / "heard.raw";
    std::string cmd =
        "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\""
        " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
        Quote(heard.string()) + " " + Quote(GOBBLE_DESKTOP_EXE) + " --content " +
        Quote((dir / "content").string()) + " --scene speaker --frames 30 --screenshot " +
        Quote((dir / "shot.png").string()) + " --data " + Quote((dir / "save").string()) + " >" +
        Quote((dir / "out.txt").string()) + " 2>&1";
    int status = e2e::RunCommand(cmd);
    console = ReadFile(dir / "out.txt");
    std::vector<int16_t> samples;
    if (status != 0) return samples;
    std::ifstream in(heard, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    return samples;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The loudest sample the game put out, playing a scene whose one source plays the test clip at `volume`;
// -1 when the game did not run.
int HeardPeak(float volume, std::string& console) {
    std::ostringstream scene;
    scene << R"([{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Beep", "volume": )" << volume
          << R"(, "playOnAwake": true}]}])";
    auto samples = Heard(scene.str(), GOBBLE_E2E_DATA_DIR "/audio", {"Beep.wav"}, console);
    return samples.empty() ? -1 : Peak(samples);
}

TEST(DesktopAudio, AClipPlaysAtItsSourcesVolume) {
    std::string console;
    // The clip is a tone at 0.8 of full scale.
    const int full = HeardPeak(1.0f, console);
    ASSERT_GT(full, 0.7 * 32767) << console;
    const int quarter = HeardPeak(0.25f, console);
    EXPECT_GT(quarter, 0.2 * full) << console;
    EXPECT_LT(quarter, 0.3 * full) << console;
}

}  // namespace

namespace {

// The worst moment of a level for the mix: the boss music at full volume while the loudest effects all
// start together. Voices add up, so without headroom that sum clips; what comes out stays under -1 dBFS
// and is still loud.
TEST(DesktopAudio, MusicAndEffectsTogetherStayUnderTheCeiling) {
    const std::vector<std::string> clips = {"Music/Boss.ogg", "Sfx/WallBreak.ogg", "Sfx/Bomb.ogg", "Sfx/Death.ogg",
                                            "Sfx/Win.ogg",    "Sfx/Kick.ogg",      "Sfx/Gun.ogg",  "Sfx/Crunch.ogg"};
    std::string objects = "[";
    for (size_t i = 0; i < clips.size(); ++i) {
        const std::string path = clips[i].substr(0, clips[i].size() - 4);
        objects += std::string(i ? ", " : "") + R"({"name": "Voice)" + std::to_string(i) +
                   R"(", "components": [{"type": "AudioSource", "clip": ")" + path +
                   R"(", "volume": 1, "playOnAwake": true, "loop": )" + (i == 0 ? "true" : "false") + "}]}";
    }
    objects += "]";
    std::string console;
    auto samples = Heard(objects, GOBBLE_PROJECT_DATA_DIR "/audio", clips, console);
    ASSERT_FALSE(samples.empty()) << console;
    const int ceiling = static_cast<int>(0.891 * 32767) + 1;
    EXPECT_LE(Peak(samples), ceiling) << console;
    EXPECT_GT(Peak(samples), static_cast<int>(0.6 * 32767)) << console;
    int pinned = 0;
    for (int16_t s : samples) pinned += std::abs(static_cast<int>(s)) >= 32767;
    EXPECT_EQ(pinned, 0);
}

}  // namespace
