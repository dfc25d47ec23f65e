// The shipped game scene's sound: every clip the manager plays is a file in data/, the three tracks are
// loops of a minute or more, the player's clips sound through the manager, and the music outlives a
// reload of the scene.
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioManager_New.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "player/AnimEventTriggers.h"
#include "player/PlayerController.h"

namespace {

// Loads the shipped "game" scene into a fresh world for each test, with a recording output in
// place of a real one, and checks the sound through the public fields of AudioManager_New. The
// tests move time on by calling world.Frame(), then compare the manager's sources and clips with
// what the recorder counted under a clip's name. The recorder and the manager are held as plain
// pointers, so they are good only while the world lives. The reload tests rest on the manager
// staying the same object when the scene is loaded again.
class GameSceneSoundTest : public ::testing::Test {
protected:
    // The recorder goes in before the scene loads, so that music started by the load itself is
    // counted too. GoogleTest's ASSERT macros cannot be used in a constructor, hence the EXPECT;
    // the tests that dereference the manager assert it first.
    GameSceneSoundTest() {
        output = engine::AudioSystem::Of(world).SetOutput(std::make_unique<engine::RecordingAudioOutput>());
        EXPECT_EQ(world.LoadSceneNow("game"), std::nullopt);
        world.Frame();
        manager = AudioManager_New::instance(world).get();
    }
    engine::World world;
    engine::RecordingAudioOutput* output = nullptr;
    AudioManager_New* manager = nullptr;
};

TEST_F(GameSceneSoundTest, EveryClipTheManagerPlaysIsAnOggFileAndTheTracksAreMinuteLongLoops) {
    ASSERT_NE(manager, nullptr);
    // Holds addresses of the manager's fields, not copies of the clips. An effect added to the
    // manager has to be added here by hand, or this test does not check it.
    const engine::AudioClipPtr* clips[] = {&manager->panel,
                                           &manager->gameover,
                                           &manager->CrunchSound,
                                           &manager->CoinCollectSound,
                                           &manager->BombCollectSound,
                                           &manager->punchSound,
                                           &manager->KickSound,
                                           &manager->GunSound,
                                           &manager->WallBreak,
                                           &manager->walk,
                                           &manager->ButtonClicks,
                                           &manager->PButton,
                                           &manager->enemysword,
                                           &manager->EnemyHit,
                                           &manager->death,
                                           &manager->wallhit,
                                           &manager->fumbleHit,
                                           &manager->winningSound,
                                           &manager->confySound,
                                           &manager->pushwallSound,
                                           &manager->JumpPad,
                                           &manager->FruitChange};
    for (const engine::AudioClipPtr* c : clips) {
        // Must come before the trace and the checks below, which dereference the clip.
        ASSERT_TRUE(*c);
        SCOPED_TRACE((*c)->path);
        EXPECT_EQ((*c)->file.extension(), ".ogg");
        // Effects are short, so that one never drowns the next.
        EXPECT_GT((*c)->length, 0.02f);
        EXPECT_LE((*c)->length, 0.5f);
        EXPECT_EQ((*c)->sampleRate, 22050);
    }
    ASSERT_EQ(manager->Themes.size(), 3u);
    for (const engine::AudioClipPtr& t : manager->Themes) {
        ASSERT_TRUE(t);
        SCOPED_TRACE(t->path);
        EXPECT_GE(t->length, 60.0f);
        EXPECT_LE(t->length, 90.0f);
    }
    ASSERT_TRUE(manager->MainBGM);
    EXPECT_TRUE(manager->MainBGM->loop);
    EXPECT_TRUE(manager->MainBGM->isPlaying());
    EXPECT_EQ(manager->MainBGM->clip, manager->Themes[0]);  // a fresh install plays level 1
    // The parent is compared with the manager's own transform, so an effect nested any deeper
    // fails.
    for (const auto* fx : {&manager->confitte, &manager->confitte2, &manager->BloodHurt,
                           &manager->swirlBruiser, &manager->CelebrationFx1, &manager->CelebrationFx2}) {
        ASSERT_TRUE(*fx);
        EXPECT_EQ((*fx)->transform().parent(), &manager->transform());
    }
}

TEST_F(GameSceneSoundTest, ThePlayersClipsSoundThroughTheManagerAndShakeTheCameras) {
    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->gameObject().GetComponent<AnimEventTriggers>(), nullptr);
    engine::Animator* animator = player->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The test starts no sound itself: the steps have to come out of the running animation, and
    // two starts show that they repeat.
    animator->Play("Run");
    for (int i = 0; i < 60; ++i) world.Frame();
    EXPECT_GE(output->StartCount("Walk"), 2);

    // The bool has to bring the animator into Punch through its own transition, unlike the direct
    // Play above. After 40 frames it must still be there, with an impulse still active.
    animator->SetBool("Punch", true);
    for (int i = 0; i < 40; ++i) world.Frame();
    EXPECT_TRUE(animator->IsInState("Punch"));
    EXPECT_GE(output->StartCount("Punch"), 2);
    EXPECT_GE(engine::ImpulseManager::Of(world).activeCount(), 1u);
}

TEST_F(GameSceneSoundTest, TheMusicPlaysOnAcrossAReloadWithoutStartingAgain) {
    ASSERT_NE(manager, nullptr);
    const engine::AudioClipPtr track = manager->MainBGM->clip;
    // The fixture has already loaded the scene once, so this makes three loads. A count of 1 at
    // the end means that neither reload started the track again; isPlaying alone could not show
    // it, as a restarted track is playing too.
    for (int reload = 0; reload < 2; ++reload) {
        ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
        for (int i = 0; i < 5; ++i) world.Frame();
    }
    EXPECT_EQ(AudioManager_New::instance(world).get(), manager);
    EXPECT_TRUE(manager->MainBGM->isPlaying());
    EXPECT_EQ(manager->MainBGM->clip, track);
    EXPECT_EQ(output->StartCount(track->name), 1);
}

TEST_F(GameSceneSoundTest, TheSettingsSlidersOfAReloadedSceneDriveTheLiveManager) {
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    engine::GameObject* music = world.FindByPath("Canvas/InSettings/Music");
    ASSERT_NE(music, nullptr);
    auto* slider = music->GetComponent<engine::Slider>();
    // The manager outlives the scene and the slider does not, so its reference must now point at
    // the new scene's slider.
    EXPECT_EQ(manager->BGM_music.get(), slider);
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(manager->MainBGM->volume, 0.25f);
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("BGMVal"), 0.25f);

    // The pointers above belong to the previous load, so the slider is looked up by path again. It
    // must show the 0.25 set before this reload.
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    manager->Updateslider();
    EXPECT_FLOAT_EQ(world.FindByPath("Canvas/InSettings/Music")->GetComponent<engine::Slider>()->value(),
                    0.25f);
}

}  // namespace
