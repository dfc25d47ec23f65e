// Audio sources on the recording backend: which clips played at what volume, one-shots that overlap,
// Play restarting only the source's own clip, volume changes reaching running voices, clips ending on
// real time, and a backend that cannot open.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

using Kind = RecordingAudioOutput::Kind;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        output = AudioSystem::Of(world).SetOutput(std::make_unique<RecordingAudioOutput>());
        source = world.CreateObject("Effects").AddComponent<AudioSource>();
    }
    // Frames of 1/60 s until `seconds` have passed.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Frame();
    }

    World world;
    RecordingAudioOutput* output = nullptr;
    AudioSource* source = nullptr;
    AudioClipPtr crunch = AudioClips::Make("Crunch", 0.5f);
    AudioClipPtr coin = AudioClips::Make("Coin", 0.25f);
    AudioClipPtr music = AudioClips::Make("Theme", 2.0f);
};

TEST_F(AudioSourceTest, OneShotsOverlapAtTheSourceVolume) {
    source->volume = 0.8f;
    source->PlayOneShot(crunch);
    Run(0.1f);
    source->PlayOneShot(crunch);
    source->PlayOneShot(coin, 0.5f);

    auto starts = output->starts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].clip, "Crunch");
    EXPECT_FLOAT_EQ(starts[0].volume, 0.8f);
    EXPECT_EQ(starts[2].clip, "Coin");
    EXPECT_FLOAT_EQ(starts[2].volume, 0.4f);
    // Nothing was cut: all three still sound.
    EXPECT_EQ(output->events().size(), 3u);
    EXPECT_EQ(source->playingVoices(), 3);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's clip";

    Run(0.45f);
    EXPECT_EQ(source->playingVoices(), 1);  // the first crunch and the coin have ended
    Run(0.1f);
    EXPECT_EQ(source->playingVoices(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipButNotTheOneShots) {
    source->clip = music;
    source->loop = true;
    source->Play();
    source->PlayOneShot(crunch);
    Run(0.1f);
    source->Play();

    const auto& e = output->events();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, Kind::Start);
    EXPECT_EQ(e[0].clip, "Theme");
    EXPECT_TRUE(e[0].loop);
    EXPECT_EQ(e[2].kind, Kind::Stop);
    EXPECT_EQ(e[2].clip, "Theme");
    EXPECT_EQ(e[3].kind, Kind::Start);
    EXPECT_EQ(e[3].clip, "Theme");
    EXPECT_EQ(source->playingVoices(), 2);

    // A looping clip outlives its length; Stop ends it and the one-shots.
    Run(3.0f);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(coin);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playingVoices(), 0);
}

TEST_F(AudioSourceTest, AClipEndsAfterItsLengthOfRealTimeEvenWhenTheGameIsFrozen) {
    world.time().timeScale = 0;
    source->clip = crunch;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Run(0.4f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.15f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesReachTheVoicesThatPlay) {
    source->clip = music;
    source->Play();
    source->PlayOneShot(crunch, 0.5f);
    output->Clear();

    source->volume = 0.25f;
    world.Frame();
    auto e = output->events();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].kind, Kind::Volume);
    EXPECT_FLOAT_EQ(e[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(e[1].volume, 0.125f);

    output->Clear();
    source->mute = true;
    world.Frame();
    ASSERT_EQ(output->events().size(), 2u);
    EXPECT_FLOAT_EQ(output->events()[0].volume, 0.0f);

    // Values outside 0..1 are held to it.
    source->mute = false;
    source->volume = 3;
    source->PlayOneShot(coin);
    EXPECT_FLOAT_EQ(output->starts().back().volume, 1.0f);
}

TEST_F(AudioSourceTest, AHiddenSourceIsSilent) {
    source->clip = music;
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_EQ(output->events().back().kind, Kind::Stop);
    size_t before = output->events().size();
    source->Play();
    source->PlayOneShot(coin);
    EXPECT_EQ(output->events().size(), before);

    // Shown again, a source that plays on awake starts its clip.
    source->playOnAwake = true;
    source->gameObject().SetActive(true);
    EXPECT_EQ(output->starts().back().clip, "Theme");
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsVoices) {
    source->PlayOneShot(music);
    world.Destroy(&source->gameObject());
    world.Frame();
    EXPECT_EQ(output->events().back().kind, Kind::Stop);
    EXPECT_EQ(output->playingCount(), 0u);
}

// A device that is not there: the game goes on without sound, and says so once.
class DeadDevice : public AudioOutput {
public:
    Status Open() override { return "no sound card"; }
    void Start(VoiceId, const AudioClipPtr&, float, float, bool) override {}
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    bool Playing(VoiceId) const override { return false; }
};

TEST(AudioOutputTest, ADeviceThatCannotOpenWarnsOnceAndTheGameGoesOnSilently) {
    CaptureLogSink log;
    World world;
    AudioSystem& audio = AudioSystem::Of(world);
    EXPECT_EQ(audio.SetOutput(std::make_unique<DeadDevice>()), nullptr);
    EXPECT_EQ(audio.SetOutput(std::make_unique<DeadDevice>()), nullptr);
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        (std::vector<std::string>{"Audio output unavailable (no sound card); the game runs without sound"}));

    auto* source = world.CreateObject("Music").AddComponent<AudioSource>();
    source->clip = AudioClips::Make("Theme", 1.0f);
    source->Play();
    world.RunFrames(3);
    EXPECT_TRUE(source->isPlaying()) << "the null backend keeps time in its place";
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
