// The sound manager: one live manager across reloads, first-run volumes, the track by level, the
// sliders and toggles (also those of a reloaded scene), and the effects with their bursts.
#include "audio/AudioManager_New.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/AudioTestContent.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using engine::RecordingAudioOutput;

// Each name serves both as a field of the manager and as the name of a sound file, so an effect
// that plays the wrong field shows up by clip name in the recorded output.
const char* const kEffectClips[] = {
    "panel",        "gameover",   "CrunchSound",  "CoinCollectSound", "BombCollectSound",
    "punchSound",   "KickSound",  "GunSound",     "WallBreak",        "walk",
    "ButtonClicks", "PButton",    "enemysword",   "EnemyHit",         "death",
    "wallhit",      "fumbleHit",  "winningSound", "confySound",       "pushwallSound",
    "JumpPad",      "FruitChange"};
const char* const kBursts[] = {"confitte",     "confitte2",      "BloodHurt",
                               "swirlBruiser", "CelebrationFx1", "CelebrationFx2"};

// A game scene with the manager (music and effects sources, three tracks, every effect clip named after
// its field, six bursts under it) and a settings panel whose sliders and toggles are bound to it.
class AudioManager_NewTest : public ::testing::Test {
protected:
    // Builds the content as text before the world is created. The objects refer to each other by
    // id: 1 to 5 for the settings, 9 to 11 for the manager and its two sources, and from 20 on for
    // the bursts.
    AudioManager_NewTest() {
        std::string clips;
        for (const char* c : kEffectClips) {
            audiotest::WriteWav(content, std::string("audio/Sfx/") + c + ".wav", 0.4f);
            // Each piece starts with a comma because it is appended after the manager's "Themes"
            // entry. For "panel" it reads: , "panel": "Sfx/panel". The path leaves out the
            // "audio/" folder and the extension.
            clips += std::string(", \"") + c + "\": \"Sfx/" + c + "\"";
        }
        for (const char* t : {"Menu", "Run", "Boss"})
            audiotest::WriteWav(content, std::string("audio/Music/") + t + ".wav", 2);
        std::string bursts, burstObjects;
        // Starts above the fixed ids of the scene. The six bursts get 20 to 25, and the manager's
        // fields and the child objects are written in the same pass so that they agree.
        int id = 20;
        for (const char* b : kBursts) {
            bursts += std::string(", \"") + b + "\": " + std::to_string(id);
            // Here the comma goes between elements, as these are the entries of an array. The
            // bursts do not play on awake, so one that is found playing was started by an
            // operation.
            burstObjects += std::string(burstObjects.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) +
                            R"(, "name": ")" + b +
                            R"(", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})";
            ++id;
        }
        content.Write("scenes/build.json", R"({"scenes": ["start", "game"]})");
        content.Scene("start", R"({"objects": []})");
        content.Scene("game", R"({"objects": [
            {"name": "Settings", "children": [
                {"id": 1, "name": "Music", "components": [{"type": "Slider", "value": 1, "onValueChanged": [
                    {"target": 9, "component": "AudioManager_New", "op": "ControlVolume"}]}]},
                {"id": 2, "name": "Effects", "components": [{"type": "Slider", "value": 1, "onValueChanged": [
                    {"target": 9, "component": "AudioManager_New", "op": "ControlSoundVolume"}]}]},
                {"name": "Vib", "components": [{"type": "Button", "onClick": [
                    {"target": 9, "component": "AudioManager_New", "op": "ToggleVib"}]}]},
                {"id": 3, "name": "MusicLabel", "components": [{"type": "Text"}]},
                {"id": 4, "name": "SfxLabel", "components": [{"type": "Text"}]},
                {"id": 5, "name": "VibLabel", "components": [{"type": "Text"}]}]},
            {"id": 9, "name": "SoundManager", "components": [{"type": "AudioManager_New", "BGM_music": 1,
                "SoundFx": 2, "MainBGM": 10, "audSource": 11, "MusicToggleText": 3, "SfxToggleText": 4,
                "VibToggleText": 5,
                "Themes": ["Music/Menu", "Music/Run", "Music/Boss"])" +
                                  clips + bursts + R"(}],
             "children": [
                {"id": 10, "name": "BGM", "components": [{"type": "AudioSource", "loop": true}]},
                {"id": 11, "name": "Fx", "components": [{"type": "AudioSource"}]},)" +
                                  burstObjects + R"(]}
        ]})");
        world = std::make_unique<engine::World>(content.Options());
        // The audio system takes ownership of the recording output, and the fixture keeps only a
        // plain pointer to it. That pointer is valid as long as this world, so a test that makes a
        // new world must set it again.
        output = engine::AudioSystem::Of(*world).SetOutput(std::make_unique<RecordingAudioOutput>());
    }

    // Loads the scene and runs one frame so that the components have started. On a repeated call
    // it returns the manager that survived and not the copy in the new scene, which is why tests
    // can compare the result with an earlier pointer.
    AudioManager_New* LoadGame() {
        EXPECT_EQ(world->LoadSceneNow("game"), std::nullopt);
        world->Frame();
        return AudioManager_New::instance(*world).get();
    }
    // Looks the slider up anew each time, because a reload replaces the object. The result is null
    // if the object or its component is missing.
    engine::Slider* SceneSlider(const char* name) {
        engine::GameObject* o = world->FindByPath(std::string("Settings/") + name);
        return o ? o->GetComponent<engine::Slider>() : nullptr;
    }
    // A missing label gives "(none)", which no expected text equals, so it cannot be mistaken for
    // an empty one.
    std::string Label(const char* name) {
        engine::GameObject* o = world->FindByPath(std::string("Settings/") + name);
        engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    // Lists the clips in the order in which they started since the last Clear() of the output.
    std::vector<std::string> Started() const {
        std::vector<std::string> names;
        for (const auto& e : output->starts()) names.push_back(e.clip);
        return names;
    }

    // Members are destroyed in reverse order, so the world goes before the content folder it was
    // made from.
    scenetest::ContentFolder content;
    std::unique_ptr<engine::World> world;
    RecordingAudioOutput* output = nullptr;
};

// The manager tells a first run by the "PlayOnce" key. In the second case the key is set
// beforehand, so the stored 0.3 and 0.6 must survive the load instead of being reset to 1.
TEST_F(AudioManager_NewTest, AFreshInstallStartsAtFullVolumeAndALaterStartKeepsTheStoredVolumes) {
    struct Case {
        const char* what;
        bool fresh;
        float music, effects;
    };
    for (Case c : {Case{"fresh install", true, 1.0f, 1.0f}, Case{"second start", false, 0.3f, 0.6f}}) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<engine::World>(content.Options());
        output = engine::AudioSystem::Of(*world).SetOutput(std::make_unique<RecordingAudioOutput>());
        engine::Prefs& prefs = world->prefs();
        // The values must be in place before LoadGame(), as the manager reads them when it starts.
        if (!c.fresh) {
            prefs.SetInt("PlayOnce", 1);
            prefs.SetFloat("BGMVal", 0.3f);
            prefs.SetFloat("audVal", 0.6f);
        }
        AudioManager_New* m = LoadGame();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(prefs.GetInt("PlayOnce"), 1);
        EXPECT_FLOAT_EQ(prefs.GetFloat("BGMVal"), c.music);
        EXPECT_FLOAT_EQ(prefs.GetFloat("audVal"), c.effects);
        EXPECT_FLOAT_EQ(m->MainBGM->volume, c.music);
        EXPECT_FLOAT_EQ(m->audSource->volume, c.effects);
    }
}

// Each seed gets a new world, since the track is chosen when the manager starts. The seeds are
// fixed, so the outcome does not vary from run to run, and 40 of them are enough to hear all three
// tracks at a later level.
TEST_F(AudioManager_NewTest, TheFirstLevelAlwaysPlaysTheFirstTrackAndLaterLevelsAnyTrack) {
    struct Case {
        int level;
        std::set<std::string> tracks;
    };
    for (const Case& c : {Case{0, {"Menu"}}, Case{4, {"Menu", "Run", "Boss"}}}) {
        SCOPED_TRACE(c.level);
        std::set<std::string> heard;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            world = std::make_unique<engine::World>(content.Options());
            output = engine::AudioSystem::Of(*world).SetOutput(std::make_unique<RecordingAudioOutput>());
            // Both the seed and the level go in before the scene loads, or the choice would
            // already have been made.
            world->random().Seed(seed);
            world->prefs().SetInt("Level", c.level);
            AudioManager_New* m = LoadGame();
            ASSERT_NE(m, nullptr);
            ASSERT_TRUE(m->MainBGM->isPlaying());
            heard.insert(m->MainBGM->clip->name);
        }
        // Comparing whole sets catches a track that should not play as well as one that is never
        // chosen.
        EXPECT_EQ(heard, c.tracks);
    }
}

// The manager lives on; the reloaded scene's copy never starts a second track and hands over its sliders.
TEST_F(AudioManager_NewTest, TheMusicStartsOnceAndKeepsPlayingAcrossReloads) {
    AudioManager_New* m = LoadGame();
    ASSERT_NE(m, nullptr);
    engine::GameObject* first = &m->gameObject();
    EXPECT_TRUE(first->persistent());
    for (int i = 0; i < 3; ++i) {
        // Getting the same pointer back shows that the first manager stayed the live one and the
        // copy did not take its place.
        ASSERT_EQ(LoadGame(), m);
        world->Frame();
    }
    EXPECT_EQ(world->Find("SoundManager"), first);
    EXPECT_TRUE(m->MainBGM->isPlaying());
    // The scene has been loaded four times by now, yet the track was started only the first time.
    EXPECT_EQ(output->StartCount("Menu"), 1);
    // The sliders of the first scene are gone after a reload, so the surviving manager must point
    // to those of the newest scene.
    EXPECT_EQ(m->BGM_music.get(), SceneSlider("Music"));
    EXPECT_EQ(m->SoundFx.get(), SceneSlider("Effects"));
    EXPECT_EQ(world->FindByPath("SoundManager/confitte")->transform().parent(), &first->transform());
    // Find() returns a single object and would not reveal a second manager. Counting over all root
    // objects does.
    size_t managers = 0;
    for (engine::Transform* root : world->rootTransforms()) {
        if (root->gameObject().GetComponent<AudioManager_New>()) ++managers;
    }
    EXPECT_EQ(managers, 1u);
}

TEST_F(AudioManager_NewTest, TheMusicSliderStoresItsValueAndTheSettingsShowItAlsoAfterAReload) {
    AudioManager_New* m = LoadGame();
    ASSERT_NE(m, nullptr);
    // SetValue() fires the slider's binding, which calls ControlVolume on the manager. That
    // operation takes the value from the slider, applies it to the source and stores it.
    SceneSlider("Music")->SetValue(0.25f);
    EXPECT_FLOAT_EQ(m->MainBGM->volume, 0.25f);
    EXPECT_FLOAT_EQ(world->prefs().GetFloat("BGMVal"), 0.25f);
    SceneSlider("Effects")->SetValue(0.75f);
    EXPECT_FLOAT_EQ(m->audSource->volume, 0.75f);
    EXPECT_FLOAT_EQ(world->prefs().GetFloat("audVal"), 0.75f);

    // Moves the slider without firing its binding, so the stored volume stays at 0.25 and
    // Updateslider() has something to put back.
    SceneSlider("Music")->SetValueWithoutNotify(1);
    m->Updateslider();
    EXPECT_FLOAT_EQ(SceneSlider("Music")->value(), 0.25f);

    // The new scene's sliders start at 1; opening the settings shows the stored values.
    ASSERT_EQ(LoadGame(), m);
    // A reload alone does not adjust the new sliders. They follow the stored values only once
    // Updateslider() is called.
    EXPECT_FLOAT_EQ(SceneSlider("Music")->value(), 1.0f);
    m->Updateslider();
    EXPECT_FLOAT_EQ(SceneSlider("Music")->value(), 0.25f);
    EXPECT_FLOAT_EQ(SceneSlider("Effects")->value(), 0.75f);

    // And they still drive the live manager.
    SceneSlider("Music")->SetValue(0.5f);
    EXPECT_FLOAT_EQ(m->MainBGM->volume, 0.5f);
    EXPECT_FLOAT_EQ(world->prefs().GetFloat("BGMVal"), 0.5f);
    // The source's volume changes at once, but what the output receives is checked after a frame
    // has passed it on.
    world->Frame();
    EXPECT_FLOAT_EQ(output->events().back().volume, 0.5f);
}

// Going to the empty "start" scene destroys the sliders while the manager lives on, so its slider
// references turn empty.
TEST_F(AudioManager_NewTest, SliderOperationsSkipSlidersThatAreGone) {
    AudioManager_New* m = LoadGame();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(world->LoadSceneNow("start"), std::nullopt);
    world->Frame();
    ASSERT_FALSE(m->BGM_music);
    m->Updateslider();
    m->ControlVolume();
    m->ControlSoundVolume();
    // With no slider to read, the volume operations must leave both the stored value and the
    // source at 1.
    EXPECT_FLOAT_EQ(world->prefs().GetFloat("BGMVal"), 1.0f);
    EXPECT_FLOAT_EQ(m->MainBGM->volume, 1.0f);
}

TEST_F(AudioManager_NewTest, TogglesFlipTheirSettingAlsoFromAReloadedScene) {
    AudioManager_New* m = LoadGame();
    ASSERT_NE(m, nullptr);
    // Finds the button again on each call, because the one from before the reload no longer
    // exists.
    auto vib = [&] { return world->FindByPath("Settings/Vib")->GetComponent<engine::Button>(); };
    EXPECT_TRUE(vib()->Click());
    EXPECT_EQ(world->prefs().GetInt("Vib"), 1);
    // The second click comes from the new scene's button, whose binding must still end up flipping
    // the one stored setting: 0 to 1, then back to 0.
    ASSERT_EQ(LoadGame(), m);
    EXPECT_TRUE(vib()->Click());
    EXPECT_EQ(world->prefs().GetInt("Vib"), 0);

    m->ToggleMusic();
    m->ToggleSFX();
    m->ToggleSFX();
    EXPECT_EQ(world->prefs().GetInt("Music"), 1);
    EXPECT_EQ(world->prefs().GetInt("SFX"), 0);
    // GetInt() also gives 0 for a key that does not exist. This check proves that the second
    // toggle stored a 0.
    EXPECT_TRUE(world->prefs().HasKey("SFX"));
}

// Off is 1, on is 0 (a fresh install has every setting on). The music and effects sources stay muted
// while their setting is off, the labels show each setting when the settings open, and vibration is on
// only while both of its keys say so.
TEST_F(AudioManager_NewTest, AStartAppliesTheSavedSettingsAndTheSettingsShowThem) {
    // The four numbers are written to the save before the load, and the rest is what the manager
    // must make of them.
    struct Case {
        const char* what;
        int music, sfx, vib, vibrator;
        bool musicMuted, sfxMuted;
        const char *musicLabel, *sfxLabel, *vibLabel;
    };
    // The last two rows each switch off one of the two vibration keys, and either alone must make
    // the label read "VIB OFF".
    const Case cases[] = {
        {"fresh install", 0, 0, 0, 0, false, false, "MUSIC ON", "SFX ON", "VIB ON"},
        {"music off", 1, 0, 0, 0, true, false, "MUSIC OFF", "SFX ON", "VIB ON"},
        {"effects off", 0, 1, 0, 0, false, true, "MUSIC ON", "SFX OFF", "VIB ON"},
        {"vibration off here", 0, 0, 1, 0, false, false, "MUSIC ON", "SFX ON", "VIB OFF"},
        {"vibration off on the menu", 0, 0, 0, 1, false, false, "MUSIC ON", "SFX ON", "VIB OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<engine::World>(content.Options());
        output = engine::AudioSystem::Of(*world).SetOutput(std::make_unique<RecordingAudioOutput>());
        engine::Prefs& prefs = world->prefs();
        prefs.SetInt("Music", c.music);
        prefs.SetInt("SFX", c.sfx);
        prefs.SetInt("Vib", c.vib);
        prefs.SetInt("Vibrator", c.vibrator);
        AudioManager_New* m = LoadGame();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->MainBGM->mute, c.musicMuted);
        EXPECT_EQ(m->audSource->mute, c.sfxMuted);
        // A muted track still has to run, so muting must not be done by stopping the source.
        EXPECT_TRUE(m->MainBGM->isPlaying()) << "muted music keeps its place";
        // Updateslider() refreshes the three labels as well as the sliders, so it has to run
        // before they are read.
        m->Updateslider();
        EXPECT_EQ(Label("MusicLabel"), c.musicLabel);
        EXPECT_EQ(Label("SfxLabel"), c.sfxLabel);
        EXPECT_EQ(Label("VibLabel"), c.vibLabel);
    }
}

TEST_F(AudioManager_NewTest, EachToggleSwitchesItsSettingAtOnceAndShowsIt) {
    AudioManager_New* m = LoadGame();
    ASSERT_NE(m, nullptr);
    m->ToggleMusic();
    EXPECT_TRUE(m->MainBGM->mute);
    EXPECT_FALSE(m->audSource->mute);
    EXPECT_EQ(Label("MusicLabel"), "MUSIC OFF");
    m->ToggleSFX();
    EXPECT_TRUE(m->audSource->mute);
    EXPECT_EQ(Label("SfxLabel"), "SFX OFF");
    world->Frame();
    // The source is muted, not turned down, yet the output must receive a volume of 0 after the
    // next frame.
    EXPECT_FLOAT_EQ(output->events().back().volume, 0.0f) << "the music is silent at once";
    m->ToggleVib();
    EXPECT_EQ(world->prefs().GetInt("Vib"), 1);
    // One toggle writes both vibration keys. If they could differ, switching on here would leave
    // the setting off because of the other key.
    EXPECT_EQ(world->prefs().GetInt("Vibrator"), 1) << "the menu's toggle says the same";
    EXPECT_EQ(Label("VibLabel"), "VIB OFF");

    // Back on, also from a reloaded scene whose labels the live manager now writes.
    ASSERT_EQ(LoadGame(), m);
    m->ToggleMusic();
    m->ToggleSFX();
    m->ToggleVib();
    EXPECT_FALSE(m->MainBGM->mute);
    EXPECT_FALSE(m->audSource->mute);
    EXPECT_EQ(Label("MusicLabel"), "MUSIC ON");
    EXPECT_EQ(Label("SfxLabel"), "SFX ON");
    EXPECT_EQ(Label("VibLabel"), "VIB ON");
    EXPECT_EQ(world->prefs().GetInt("Vibrator"), 0);
}

// Operations are called by name, the way scene bindings name them. The table states everything
// each one may start, so an extra clip or burst fails just like a missing one.
TEST_F(AudioManager_NewTest, EveryEffectPlaysItsClipsAsOneShotsAndStartsItsBursts) {
    struct Case {
        const char* op;
        std::vector<std::string> clips;
        std::vector<std::string> bursts;
    };
    // Names do not always tell what an operation does: "stop_Music" and the two "DragonFire"
    // entries start nothing, and the music must go on after each of them. "ConfitteSound" plays
    // only a clip and "ConfitteEffect" starts only bursts, while "WinSound" does both, with two of
    // each.
    const Case cases[] = {
        {"playPanelPop", {"panel"}, {}},
        {"play_GameOver", {"gameover"}, {}},
        {"AllButtonClicks", {"ButtonClicks"}, {}},
        {"playFoodCrushSound", {"CrunchSound"}, {}},
        {"playCoinCollectSound", {"CoinCollectSound"}, {}},
        {"playBombCollectSound", {"BombCollectSound"}, {}},
        {"playBruiserPunchSound", {"punchSound"}, {}},
        {"PuzzleButton", {"PButton"}, {}},
        {"PushWallSound", {"pushwallSound"}, {}},
        {"BruiserGunSound", {"GunSound"}, {}},
        {"playKickSound", {"KickSound"}, {}},
        {"playWallbreakSound", {"WallBreak"}, {}},
        {"playEnemyswordSound", {"enemysword"}, {}},
        {"playerDeathSound", {"death"}, {}},
        {"playerHitSound", {"EnemyHit"}, {}},
        {"WallHitSound", {"wallhit"}, {}},
        {"FumbleHitSound", {"fumbleHit"}, {"BloodHurt"}},
        {"WinSound", {"winningSound", "confySound"}, {"CelebrationFx1", "CelebrationFx2"}},
        {"ConfitteSound", {"confySound"}, {}},
        {"ConfitteEffect", {}, {"confitte", "confitte2"}},
        {"Swirl", {}, {"swirlBruiser"}},
        {"playChangeFruitSound", {"FruitChange"}, {}},
        {"playJumpPadSound", {"JumpPad"}, {}},
        {"playerWalkSound", {"walk"}, {}},
        {"stop_Music", {}, {}},
        {"DragonFireOut", {}, {}},
        {"DragonFireIn", {}, {}},
    };
    AudioManager_New* m = LoadGame();
    ASSERT_NE(m, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Stops the bursts of the previous case, which could otherwise still be playing and be
        // credited to this operation.
        for (const char* b : kBursts)
            world->FindByPath(std::string("SoundManager/") + b)
                ->GetComponent<engine::ParticleSystem>()
                ->Stop();
        // Forgets the starts so far, including that of the music, so Started() lists only what
        // this operation plays.
        output->Clear();
        // No frame runs between the cases, so voices of earlier effects may still count. Only the
        // increase is compared: "WinSound" must add 2, an operation without clips none.
        const int voicesBefore = m->audSource->playingVoices();
        ASSERT_TRUE(engine::CallOperation(*m, c.op, {}));
        // Compares the order too: the first clip listed must be the first one started.
        EXPECT_EQ(Started(), c.clips);
        EXPECT_EQ(m->audSource->playingVoices(), voicesBefore + static_cast<int>(c.clips.size()));
        for (const char* b : kBursts) {
            bool expected = std::find(c.bursts.begin(), c.bursts.end(), b) != c.bursts.end();
            EXPECT_EQ(world->FindByPath(std::string("SoundManager/") + b)
                          ->GetComponent<engine::ParticleSystem>()
                          ->isPlaying(),
                      expected)
                << b;
        }
        EXPECT_TRUE(m->MainBGM->isPlaying());
    }
}

TEST_F(AudioManager_NewTest, EffectsPlayAtTheEffectsVolumeAndOverlap) {
    // Marks the save as already used. Otherwise the manager would treat this as a first run and
    // put the effects volume back to 1.
    world->prefs().SetInt("PlayOnce", 1);
    world->prefs().SetFloat("audVal", 0.4f);
    world->prefs().SetFloat("BGMVal", 1.0f);
    AudioManager_New* m = LoadGame();
    ASSERT_NE(m, nullptr);
    output->Clear();
    // The second punch comes one frame after the first, while that clip is still sounding. Both
    // must be heard as separate voices.
    m->playBruiserPunchSound();
    world->Frame();
    m->playBruiserPunchSound();
    ASSERT_EQ(output->StartCount("punchSound"), 2);
    EXPECT_EQ(m->audSource->playingVoices(), 2);
    // The volume is checked on what the output received, so it covers the way from the saved 0.4
    // through the source to each one-shot.
    for (const auto& e : output->starts()) EXPECT_FLOAT_EQ(e.volume, 0.4f);
    // No stop may be recorded, which shows that the second punch did not cut off the first.
    EXPECT_EQ(std::count_if(output->events().begin(), output->events().end(),
                            [](const auto& e) { return e.kind == RecordingAudioOutput::Kind::Stop; }),
              0);
}

}  // namespace
