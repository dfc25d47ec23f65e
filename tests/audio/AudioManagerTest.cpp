// The name-based sound player: a source per record, copied from the record, and lookups by exact name.
#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include "audio/AudioTestContent.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"

namespace {

// Loads a scene with one manager and three sound records, then checks what the manager makes of
// them through its sources and a recording output. The constructor writes the files, installs the
// recorder and only then loads the scene, so each test starts with a manager that has already set
// up its sources. Tests check the manager pointer for null before using it, because the
// constructor cannot stop a test.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        audiotest::WriteWav(content, "audio/Sfx/Chime.wav", 0.5f);
        audiotest::WriteWav(content, "audio/Sfx/Thud.wav", 0.5f);
        content.Write("scenes/build.json", R"({"scenes": ["game"]})");
        // The second "Thud" record holds the Chime clip, so a lookup that picked the wrong
        // duplicate would show up as a Chime start.
        content.Scene("game", R"({"objects": [{"name": "SoundByName", "components": [{"type": "AudioManager",
            "sounds": [{"name": "Chime", "clip": "Sfx/Chime", "volume": 0.5, "pitch": 1.5, "loop": true},
                       {"name": "Thud", "clip": "Sfx/Thud", "volume": 0.8},
                       {"name": "Thud", "clip": "Sfx/Chime"}]}]}]})");
        world = std::make_unique<engine::World>(content.Options());
        output = engine::AudioSystem::Of(*world).SetOutput(std::make_unique<engine::RecordingAudioOutput>());
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_EQ(world->LoadSceneNow("game"), std::nullopt);
        manager = AudioManager::instance(*world).get();
    }

    scenetest::ContentFolder content;
    std::unique_ptr<engine::World> world;
    engine::RecordingAudioOutput* output = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EachRecordGetsASourceOfItsOwnWithTheRecordsSettings) {
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->gameObject().persistent());
    // Three records give three sources, even though two of them share a name.
    ASSERT_EQ(manager->gameObject().GetComponents<engine::AudioSource>().size(), 3u);
    const Sound& chime = manager->sounds[0];
    ASSERT_TRUE(chime.source);
    EXPECT_EQ(chime.source->clip->name, "Chime");
    EXPECT_FLOAT_EQ(chime.source->volume, 0.5f);
    EXPECT_FLOAT_EQ(chime.source->pitch, 1.5f);
    EXPECT_TRUE(chime.source->loop);
    // The record leaves out "loop", so the source must not loop.
    EXPECT_FALSE(manager->sounds[1].source->loop);
    EXPECT_NE(manager->sounds[1].source, chime.source);
}

TEST_F(AudioManagerTest, PlayFindsTheFirstRecordByItsExactName) {
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* name;
        int chimes, thuds;
    };
    for (Case c :
         {Case{"Thud", 0, 1}, Case{"Chime", 1, 0}, Case{"chime", 0, 0}, Case{"THUD", 0, 0}, Case{"", 0, 0}}) {
        SCOPED_TRACE(c.name);
        // Drops the starts of the previous case, so the counts belong to this name alone.
        output->Clear();
        manager->Play(c.name);
        EXPECT_EQ(output->StartCount("Chime"), c.chimes);
        EXPECT_EQ(output->StartCount("Thud"), c.thuds);
    }
    // Playing again restarts the record's clip rather than adding a voice.
    manager->Play("Thud");
    // Thud already played in the first case above; a second voice here would mean that Play
    // overlaps.
    EXPECT_EQ(manager->sounds[1].source->playingVoices(), 1);
    EXPECT_FALSE(manager->sounds[2].source->isPlaying());
}

TEST_F(AudioManagerTest, OneShotsByNameOverlapOnTheRecordsSource) {
    ASSERT_NE(manager, nullptr);
    manager->PlayONEsHOT("Thud");
    manager->PlayONEsHOT("Thud");
    // The lower-case name matches no record, so the count stays at two.
    manager->PlayONEsHOT("thud");
    EXPECT_EQ(output->StartCount("Thud"), 2);
    EXPECT_EQ(manager->sounds[1].source->playingVoices(), 2);
    for (const auto& e : output->starts()) EXPECT_FLOAT_EQ(e.volume, 0.8f);
}

TEST_F(AudioManagerTest, AReloadedCopyRemovesItself) {
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(world->LoadSceneNow("game"), std::nullopt);
    // The copy is gone only after a frame has run, so the count of managers has to wait for it.
    world->Frame();
    EXPECT_EQ(AudioManager::instance(*world).get(), manager);
    int managers = 0;
    for (engine::Transform* root : world->rootTransforms()) {
        if (root->gameObject().GetComponent<AudioManager>()) ++managers;
    }
    EXPECT_EQ(managers, 1);
}

}  // namespace
