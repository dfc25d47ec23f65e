// The desktop game's sound goes through SDL_mixer: SDL's disk driver writes what was mixed to a file, so
// the test hears a clip that a scene plays, at the volume its source asks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "E2eSupport.h"

namespace {

using e2e::Quote;
using e2e::ReadFile;

// The loudest sample the game put out (the mixer runs 16-bit), playing a scene whose one source plays
// the test clip at `volume`.
int HeardPeak(float volume, std::string& console) {
    auto dir = e2e::ScratchDir();
    std::filesystem::create_directories(dir / "content/scenes");
    std::filesystem::create_directories(dir / "content/audio");
    std::filesystem::copy_file(std::string(GOBBLE_E2E_DATA_DIR) + "/audio/Beep.wav",
                               dir / "content/audio/Beep.wav");
    std::ofstream(dir / "content/scenes/speaker.json")
        << R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Beep", "volume": )"
        << volume << R"(, "playOnAwake": true}]}]})";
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
    if (status != 0) return -1;
    std::ifstream in(heard, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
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
