// Audio clips without decoding: lengths from WAV and Ogg headers, clips found by path under audio/, and
// clips named in scene data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/ContentFolder.h"

using namespace engine;

namespace {

// Lowest byte first, as WAV and Ogg store numbers: 0x01020304 is written as 04 03 02 01.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters without the closing zero, so the tag must be at least that long.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// A PCM WAV header with `extra` chunks before the data chunk; the data itself is left out (only its size
// is written), as a reader that never decodes only needs that.
std::vector<uint8_t> Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes,
                         const std::vector<std::pair<std::string, uint32_t>>& extra = {}) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The overall RIFF size stays 0; the tests below expect the right length all the same, so the
    // reader may not depend on it.
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    // The size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. It must change
    // if a field is added.
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, by which the data size is divided to get the length: 22050 x 1 x 16 / 8 =
    // 44100.
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, bits);
    for (const auto& [tag, size] : extra) {
        PutTag(b, tag.c_str());
        Put32(b, size);
        // An odd chunk gets one more byte that its size field does not count: "LIST" states 27 but
        // takes up 28. A reader that skips only 27 would miss the next tag.
        b.insert(b.end(), size + (size & 1), 0);
    }
    PutTag(b, "data");
    Put32(b, dataBytes);
    return b;
}

// One Ogg page holding `payload`, with a granule position.
std::vector<uint8_t> OggPage(uint64_t granule, uint32_t serial, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> b;
    PutTag(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    // The 64-bit position goes out as two halves, the low one first.
    Put32(b, static_cast<uint32_t>(granule));
    Put32(b, static_cast<uint32_t>(granule >> 32));
    Put32(b, serial);
    Put32(b, 0);
    // The checksum is left at 0, so these pages suit only a reader that does not verify it.
    Put32(b, 0);
    b.push_back(1);
    // One segment with a one-byte length, so the payload must stay below 255 bytes. The longest
    // one here is 30.
    b.push_back(static_cast<uint8_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

std::vector<uint8_t> VorbisId(uint32_t rate, uint8_t channels) {
    std::vector<uint8_t> p = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    Put32(p, 0);
    p.push_back(channels);
    Put32(p, rate);
    // The fields written so far take 16 bytes; zeros fill the packet up to the 30 bytes of a
    // Vorbis identification header.
    p.resize(30, 0);
    return p;
}

// Length is data bytes divided by bytes per second. For "stereo8" that is 4000 / (8000 x 2 x 1) =
// 0.25 s, and for "mono16" 132300 / 44100 = 3 s.
TEST(AudioHeaderTest, WavLengthComesFromTheDataChunkSize) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        float length;
    };
    const Case cases[] = {
        {"mono16", Wav(22050, 1, 16, 22050 * 2 * 3), 3.0f},
        {"stereo8", Wav(8000, 2, 8, 4000), 0.25f},
        // Metadata before the data chunk, one of odd size (chunks are padded to even sizes).
        {"withListChunk", Wav(44100, 2, 16, 44100 * 4, {{"LIST", 27}, {"fact", 4}}), 1.0f},
    };
    for (const Case& c : cases) {
        auto h = ReadWavHeader(c.bytes);
        ASSERT_TRUE(h) << c.name;
        EXPECT_FLOAT_EQ(h->length, c.length) << c.name;
    }
    auto h = ReadWavHeader(Wav(22050, 1, 16, 10));
    EXPECT_EQ(h->sampleRate, 22050);
    EXPECT_EQ(h->channels, 1);
}

TEST(AudioHeaderTest, BrokenWavHeadersGiveNothing) {
    std::vector<uint8_t> good = Wav(22050, 1, 16, 100);
    std::vector<uint8_t> notRiff = good;
    std::memcpy(notRiff.data(), "RIFX", 4);
    // The last 8 bytes are the "data" tag and its size, so the header ends after a complete format
    // chunk.
    std::vector<uint8_t> noData(good.begin(), good.end() - 8);
    // Ends 4 bytes into the 16 of the format chunk: 12 bytes of RIFF start, 8 of chunk header,
    // then 4.
    std::vector<uint8_t> cutFormat(good.begin(), good.begin() + 24);
    // The data size is known here, but without a format before it there is no byte rate to turn it
    // into a length.
    std::vector<uint8_t> dataBeforeFormat;
    PutTag(dataBeforeFormat, "RIFF");
    Put32(dataBeforeFormat, 0);
    PutTag(dataBeforeFormat, "WAVE");
    PutTag(dataBeforeFormat, "data");
    Put32(dataBeforeFormat, 100);
    for (const auto& bytes : {notRiff, noData, cutFormat, dataBeforeFormat, std::vector<uint8_t>{}}) {
        EXPECT_FALSE(ReadWavHeader(bytes));
    }
}

TEST(AudioHeaderTest, OggLengthComesFromTheLastPagesGranule) {
    std::vector<uint8_t> head = OggPage(0, 77, VorbisId(44100, 2));
    // A page of another stream after ours must not count, nor one without a position (~0).
    std::vector<uint8_t> tail = OggPage(44100 * 2, 77, {1, 2, 3});
    auto other = OggPage(44100 * 9, 12, {1});
    auto unpositioned = OggPage(~uint64_t{0}, 77, {1});
    tail.insert(tail.end(), other.begin(), other.end());
    tail.insert(tail.end(), unpositioned.begin(), unpositioned.end());

    auto h = ReadOggHeader(head, tail);
    ASSERT_TRUE(h);
    EXPECT_FLOAT_EQ(h->length, 2.0f);
    EXPECT_EQ(h->sampleRate, 44100);
    EXPECT_EQ(h->channels, 2);

    // Opus counts 48 kHz samples and skips its pre-roll.
    std::vector<uint8_t> opus = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1};
    // The pre-roll in samples. The last page stands at 48312, and (48312 - 312) / 48000 gives
    // exactly 1 s.
    Put16(opus, 312);
    opus.resize(19, 0);
    auto o = ReadOggHeader(OggPage(0, 5, opus), OggPage(48000 + 312, 5, {0}));
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->length, 1.0f);

    // The tail is the good one from above, so these two fail because of the head alone: a payload
    // of no known codec, then no page at all.
    EXPECT_FALSE(ReadOggHeader(OggPage(0, 77, {1, 2, 3}), tail));
    EXPECT_FALSE(ReadOggHeader({}, tail));
}

class AudioClipFilesTest : public ::testing::Test {
protected:
    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
        // Built from the byte range and not from a C string, because the headers contain zero
        // bytes that would cut the text short.
        content.Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    scenetest::ContentFolder content;
};

TEST_F(AudioClipFilesTest, ClipsAreFoundByPathWithOrWithoutTheirExtension) {
    WriteBytes("audio/Sfx/Crunch.wav", Wav(22050, 1, 16, 44100));
    std::vector<uint8_t> ogg = OggPage(0, 1, VorbisId(48000, 1));
    auto last = OggPage(48000 * 4, 1, {0});
    // First and last page go into one file, so the clip loader has to find both the format and the
    // final position there: 192000 / 48000 = 4 s.
    ogg.insert(ogg.end(), last.begin(), last.end());
    WriteBytes("audio/Music/Theme1.ogg", ogg);
    content.Write("audio/Sfx/Broken.wav", "not a wave file");

    World world(content.Options());
    AudioClips& clips = AudioClips::Of(world);
    AudioClipPtr crunch = clips.Load("Sfx/Crunch");
    ASSERT_TRUE(crunch);
    EXPECT_EQ(crunch->name, "Crunch");
    EXPECT_FLOAT_EQ(crunch->length, 1.0f);
    EXPECT_EQ(clips.Load("Sfx/Crunch.wav")->length, 1.0f);
    // Compares pointers: asking for the same path again gives the same clip object.
    EXPECT_EQ(clips.Load("Sfx/Crunch"), crunch) << "loaded once";

    AudioClipPtr theme = clips.Load("Music/Theme1");
    ASSERT_TRUE(theme);
    EXPECT_FLOAT_EQ(theme->length, 4.0f);

    // A file that cannot be read still is a clip, of unknown length.
    AudioClipPtr broken = clips.Load("Sfx/Broken");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->length, 0.0f);

    std::string error;
    EXPECT_FALSE(clips.Load("Sfx/Missing", &error));
    EXPECT_EQ(error, "audio clip 'Sfx/Missing' not found");
    // The first path leads back to a clip that exists, so it must be refused for its form and not
    // because the file is missing. The doubled slash and the backslash are other spellings of that
    // same clip.
    for (const char* unsafe : {"../audio/Sfx/Crunch", "/etc/passwd", "Sfx//Crunch", "Sfx\\Crunch", ""}) {
        EXPECT_FALSE(clips.Load(unsafe)) << unsafe;
    }
}

TEST_F(AudioClipFilesTest, SceneDataNamesClipsByPathAndAMissingOneFailsTheLoad) {
    WriteBytes("audio/Sfx/Coin.wav", Wav(22050, 1, 16, 22050));
    content.Scene("sounds", R"({"objects": [{"name": "Manager", "components": [
        {"type": "AudioSource", "clip": "Sfx/Coin", "volume": 0.5, "loop": true, "pitch": 1.5,
         "mute": false}]}]})");
    content.Scene("missing", R"({"objects": [{"name": "Manager", "components": [
        {"type": "AudioSource", "clip": "Sfx/Nope"}]}]})");

    World world(content.Options());
    // An empty result means that the scene loaded; otherwise it holds the error text.
    ASSERT_EQ(world.LoadSceneNow("sounds"), std::nullopt);
    auto* source = world.Find("Manager")->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, "Coin");
    // 22050 data bytes at 44100 bytes per second are 0.5 s, so the clip named in the scene was
    // looked up and its header read.
    EXPECT_FLOAT_EQ(source->clip->length, 0.5f);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);

    CaptureLogSink log;
    auto error = world.LoadSceneNow("missing");
    ASSERT_TRUE(error);
    // The load error has to contain the clip loader's own message, so that whoever wrote the scene
    // sees which path is wrong.
    EXPECT_NE(error->find("audio clip 'Sfx/Nope' not found"), std::string::npos) << *error;
}

}  // namespace
