// The small components on panels and scenes: the failure count-up and its ring, the claim delay, the
// start scene's hand-over to the game scene, the adverts of the result and menu panels, and the
// vibration toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/SaveKeys.h"
#include "flow/GameManager.h"
#include "flow/LevelFailed.h"
#include "flow/LevelFailedClaim.h"
#include "flow/Menu.h"
#include "flow/PlayResult.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"

namespace {

using engine::GameObject;

// A failure panel, hidden as laid out, with its ring, label and restart control.
struct FailurePanel {
    FailurePanel() {
        panel = &world.CreateObject("dead");
        // Hidden before the component goes on, so the three refs are already set when a test first
        // shows the panel.
        panel->SetActive(false);
        ring = world.CreateObject("Ring", &panel->transform()).AddComponent<engine::Image>();
        ring->type = engine::Image::Type::Filled;
        label = world.CreateObject("Count", &panel->transform()).AddComponent<engine::Text>();
        restart = world.CreateObject("Restart", &panel->transform()).AddComponent<engine::Button>();
        failed = panel->AddComponent<LevelFailed>();
        failed->timer = engine::Ref(ring);
        failed->timerText = engine::Ref(label);
        failed->Restart = engine::Ref(restart);
    }

    // Reads the control's own flag, so the answer does not depend on whether the panel around it
    // is shown.
    bool RestartShown() const { return restart->gameObject().activeSelf(); }

    // Frames of `dt` until the restart control shows, with the label seen after each frame.
    int RunUntilRestart(float dt, std::vector<std::string>* labels = nullptr) {
        // The cap turns a count that never ends into -1 instead of a hang. At 1/60 s a
        // three-second count needs about 180 frames, well below 1000.
        for (int frame = 1; frame <= 1000; ++frame) {
            world.Frame(dt);
            // Repeats of the last label are skipped, so the list holds the sequence of changes.
            // This runs before the restart check so that the final frame's label is recorded too.
            if (labels && (labels->empty() || labels->back() != label->text)) labels->push_back(label->text);
            if (RestartShown()) return frame;
        }
        return -1;
    }

    // Owns the scene that the pointers below look into; they are borrowed and must not be used
    // once the world is gone.
    engine::World world;
    GameObject* panel = nullptr;
    engine::Image* ring = nullptr;
    engine::Text* label = nullptr;
    engine::Button* restart = nullptr;
    LevelFailed* failed = nullptr;
};

TEST(LevelFailedTest, TheLabelCountsUpToThreeWhileTheRingFillsThenRestartShows) {
    // 0.0625 is exact in binary, so 16 frames make exactly one second; 0.1 and 1/60 are rounded
    // and exercise the carry at each second.
    for (float dt : {0.1f, 0.0625f, 1.0f / 60}) {
        SCOPED_TRACE(dt);
        FailurePanel p;
        p.panel->SetActive(true);
        // Checked before any frame runs: showing the panel must by itself hide the control and
        // empty the ring.
        EXPECT_FALSE(p.RestartShown());
        EXPECT_EQ(p.ring->fillAmount(), 0.0f);
        std::vector<std::string> labels;
        const int frames = p.RunUntilRestart(dt, &labels);
        EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "2", "3"}));
        // Each whole second drops what the last frame carried over it, so the count runs a few frames long.
        EXPECT_NEAR(frames * dt, 3.0f, 6 * dt);
        // One frame fills dt / 3 of the ring, so the tolerance is two frames' worth, about 0.067
        // at a dt of 0.1.
        EXPECT_NEAR(p.ring->fillAmount(), 1.0f, 2 * dt / 3);
    }
}

TEST(LevelFailedTest, RestartShowsInTheFrameAfterTheLabelReadsThree) {
    FailurePanel p;
    p.panel->SetActive(true);
    int threeAt = -1;
    // 99 frames of 0.0625 s are about 6.2 s, twice the length of the count, so a control that
    // never shows ends the loop.
    for (int frame = 1; frame < 100 && !p.RestartShown(); ++frame) {
        p.world.Frame(0.0625f);
        // The threeAt test lets only the first frame reading "3" in here; the next one, still
        // reading "3", must fall through to the check below.
        if (p.label->text == "3" && threeAt < 0) {
            threeAt = frame;
            EXPECT_FALSE(p.RestartShown());
        } else if (p.RestartShown()) {
            // If the control showed without the label ever reading "3", threeAt would still be -1
            // and no frame could match.
            EXPECT_EQ(frame, threeAt + 1);
        }
    }
    // Without this, a loop that ran out of frames would pass with nothing compared.
    EXPECT_TRUE(p.RestartShown());
}

// Hiding the panel stops its count: a re-show starts from zero and runs one count, not two at once.
TEST(LevelFailedTest, ShowingThePanelAgainRestartsTheCount) {
    FailurePanel p;
    p.panel->SetActive(true);
    const int fresh = p.RunUntilRestart(0.0625f);
    // RunUntilRestart gives -1 on failure, which would be useless as the yardstick for the
    // re-shown counts below.
    ASSERT_GT(fresh, 0);

    // Hides the panel before any frame has run, five frames (about 0.31 s) into the first second,
    // and after the count has finished with the control already showing.
    for (int partway : {0, 5, fresh}) {
        SCOPED_TRACE(partway);
        p.panel->SetActive(false);
        p.panel->SetActive(true);
        for (int i = 0; i < partway; ++i) p.world.Frame(0.0625f);
        p.panel->SetActive(false);
        p.panel->SetActive(true);
        EXPECT_EQ(p.failed->totatTime, 0);
        EXPECT_EQ(p.ring->fillAmount(), 0.0f);
        EXPECT_FALSE(p.RestartShown());
        // Two would mean the count of the earlier showing outlived the hiding; zero would mean the
        // re-show started none.
        EXPECT_EQ(p.failed->runningSequences(), 1);
        // The first step of a re-shown count already takes the last frame's time, one frame less.
        EXPECT_NEAR(p.RunUntilRestart(0.0625f), fresh, 1);
    }
}

TEST(LevelFailedTest, TheCountStandsStillWhileTheGameIsPaused) {
    FailurePanel p;
    p.panel->SetActive(true);
    // Lets the count get under way first, so the pause is tested on a running sequence and not on
    // one that has yet to start.
    p.world.RunFrames(3);
    p.world.time().timeScale = 0;
    const float fill = p.ring->fillAmount();
    // 12.5 s of frame time, over four times the whole count, so a count that ignored timeScale
    // would have finished.
    for (int i = 0; i < 50; ++i) p.world.Frame(0.25f);
    EXPECT_EQ(p.ring->fillAmount(), fill);
    EXPECT_EQ(p.failed->totatTime, 0);
    EXPECT_FALSE(p.RestartShown());
}

TEST(LevelFailedClaimTest, TheClaimShowsOnceTheDelayHasPassedAfterEachShowing) {
    struct Case {
        float timer;
        float dt;
        int shownAtFrame;
    };
    // With exact steps of 0.0625 s, four frames add up to 0.25 and the claim shows on the fifth;
    // 48 frames reach 3 and it shows on the 49th. A zero delay still takes one frame.
    for (Case c : {Case{0, 0.1f, 1}, Case{0.25f, 0.0625f, 5}, Case{3, 0.0625f, 49}}) {
        SCOPED_TRACE(c.timer);
        engine::World world;
        GameObject& panel = world.CreateObject("ResultPanel");
        panel.SetActive(false);
        GameObject& claim = world.CreateObject("Claim", &panel.transform());
        auto* hold = panel.AddComponent<LevelFailedClaim>();
        hold->butClaim = engine::Ref(&claim);
        hold->timer = c.timer;
        // The second showing starts with the claim left visible and the time used up, so it passes
        // only if showing the panel resets both.
        for (int showing = 0; showing < 2; ++showing) {
            panel.SetActive(true);
            EXPECT_FALSE(claim.activeSelf());
            EXPECT_EQ(hold->curTime, 0.0f);
            for (int frame = 1; frame <= c.shownAtFrame; ++frame) {
                world.Frame(c.dt);
                // Compared on every frame, so a claim that shows too early fails just as a late
                // one does.
                ASSERT_EQ(claim.activeSelf(), frame == c.shownAtFrame)
                    << "showing " << showing << " frame " << frame;
            }
            panel.SetActive(false);
        }
    }
}

// Each showing of the result panel asks for an interstitial then a big native advert; the menu asks for
// the banner.
TEST(PanelAdvertsTest, EveryShowingRequestsThePanelsAdverts) {
    engine::World world;
    GameObject& result = world.CreateObject("ResultPanel");
    result.SetActive(false);
    result.AddComponent<PlayResult>();
    GameObject& menu = world.CreateObject("Menu");
    menu.SetActive(false);
    menu.AddComponent<Menu>();
    MineSDKManager& ads = MineSDKManager::Instance(world);
    // Drops whatever was requested during set-up, leaving the list to the showings below.
    ads.ClearRequests();
    // A second round catches adverts requested only the first time a panel appears.
    for (int i = 0; i < 2; ++i) {
        result.SetActive(true);
        result.SetActive(false);
        menu.SetActive(true);
        menu.SetActive(false);
    }
    const std::vector<std::string> once = {"ShowInters()", "ShowBigNative()", "ShowBanner(0)"};
    std::vector<std::string> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    // Comparing the whole list also fails on extra requests and on a changed order, such as the
    // big native advert ahead of the interstitial.
    EXPECT_EQ(std::vector<std::string>(ads.requests().begin(), ads.requests().end()), expected);
}

struct VibrationMenu {
    explicit VibrationMenu(int savedVibrator, int savedLevel = 0, int savedKeys = 0) {
        // The prefs are filled before the menu is shown at the end, because the manager takes its
        // level, keys and picture from them at that point.
        world.prefs().SetInt(SaveKeys::kVibrator, savedVibrator);
        world.prefs().SetInt(SaveKeys::kLevel, savedLevel);
        world.prefs().SetInt(SaveKeys::kKeys, savedKeys);
        GameObject& menu = world.CreateObject("Menu");
        menu.SetActive(false);
        toggle = world.CreateObject("Vibration", &menu.transform()).AddComponent<engine::Image>();
        // Matches neither vibration sprite, so a manager that left the picture alone would be
        // noticed.
        toggle->sprite = {"authored"};
        manager = menu.AddComponent<GameManager>();
        manager->VibrationControlButton = engine::Ref(toggle);
        manager->VibrationOnSprite = {"Sprites/VibrationOn"};
        manager->VibrationOffSprite = {"Sprites/VibrationOff"};
        menu.SetActive(true);
    }
    int Saved() { return world.prefs().GetInt(SaveKeys::kVibrator); }

    // Declared ahead of the world, so it is constructed before it and destroyed after it.
    engine::CaptureLogSink log;
    engine::World world;
    engine::Image* toggle = nullptr;
    GameManager* manager = nullptr;
};

TEST(GameManagerTest, StartUpShowsTheSavedSettingAndLogsTheLevel) {
    struct Case {
        int saved;
        const char* sprite;
    };
    // Zero means vibration on; 7 checks that other nonzero values count as off, not just 1.
    for (Case c :
         {Case{0, "Sprites/VibrationOn"}, Case{1, "Sprites/VibrationOff"}, Case{7, "Sprites/VibrationOff"}}) {
        SCOPED_TRACE(c.saved);
        VibrationMenu m(c.saved, 12, 2);
        EXPECT_EQ(m.toggle->sprite.path, c.sprite);
        EXPECT_EQ(m.manager->currentLevel, 12);
        EXPECT_EQ(m.manager->Keys, 2);
        // The level line is logged at error level, and matching the full list means that start-up
        // may log no other error.
        EXPECT_EQ(m.log.Texts(engine::LogLevel::Error), std::vector<std::string>{"currentLevel:12"});
        m.world.Frame();
        EXPECT_EQ(m.manager->x, static_cast<float>(c.saved));
    }
}

// The menu's toggle and the settings' VIB toggle are one setting: each writes both keys, and the menu's
// picture, shown again after the settings, says what the settings left.
TEST(GameManagerTest, TheMenuToggleAndTheSettingsToggleNeverDisagree) {
    VibrationMenu m(0);
    // Despite its name, SoundControl flips the vibration setting: 0 (on) becomes 1 (off).
    m.manager->SoundControl();
    EXPECT_EQ(m.world.prefs().GetInt(SaveKeys::kVib), 1);
    m.manager->SoundControl();
    EXPECT_EQ(m.world.prefs().GetInt(SaveKeys::kVib), 0);

    engine::GameObject& menu = m.manager->gameObject();
    menu.SetActive(false);
    // Only kVib changes here; kVibrator still holds 0, so the off picture expected after the
    // re-show has to come from kVib.
    m.world.prefs().SetInt(SaveKeys::kVib, 1);  // the settings' toggle switched it off
    menu.SetActive(true);
    EXPECT_EQ(m.toggle->sprite.path, "Sprites/VibrationOff");
    // The press must start from the off state just shown. Flipping the old 0 in kVibrator would
    // save 1 instead of 0.
    m.manager->SoundControl();
    EXPECT_EQ(m.Saved(), 0);
    EXPECT_EQ(m.world.prefs().GetInt(SaveKeys::kVib), 0);
    EXPECT_EQ(m.toggle->sprite.path, "Sprites/VibrationOn");
}

TEST(GameManagerTest, PressingTheToggleTwiceReturnsSettingAndPicture) {
    for (int saved : {0, 1}) {
        SCOPED_TRACE(saved);
        VibrationMenu m(saved);
        const std::string first = m.toggle->sprite.path;
        // The first press goes through reflection, so the string must match the operation's
        // registered name; the second press calls the method directly.
        ASSERT_TRUE(engine::CallOperation(*m.manager, "SoundControl", {}));
        EXPECT_EQ(m.Saved(), saved == 0 ? 1 : 0);
        EXPECT_NE(m.toggle->sprite.path, first);
        m.world.Frame();
        EXPECT_EQ(m.manager->x, static_cast<float>(m.Saved()));
        m.manager->SoundControl();
        EXPECT_EQ(m.Saved(), saved);
        EXPECT_EQ(m.toggle->sprite.path, first);
    }
}

}  // namespace
