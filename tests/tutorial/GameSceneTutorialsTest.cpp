// The shipped game scene on a fresh save: the first fruit tutorial stops the run with its popup, a tap on
// its close control lets the run go on; every zone reaches the popup host and every tutorial has its
// popup and picture; the menu's track shows the next level's block and the bar fills as the run goes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/Sprite.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/PopupLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"
#include "progress/LevelProgressionBar.h"
#include "progress/LevelUi.h"
#include "tutorial/PopUpScript.h"
#include "tutorial/Tutorials.h"

namespace {

using namespace engine;

TEST(GameSceneTutorials, EveryZoneReachesThePopupHostAndEveryTutorialHasItsPopupAndPicture) {
    // In place before the scene loads, so the log checks at the end cover loading, every popup and
    // every picture.
    CaptureLogSink log;
    World world;
    // LoadSceneNow returns an optional error, so nullopt means the scene loaded.
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    GameObject* host = world.Find("PopupHost");
    ASSERT_NE(host, nullptr);
    PopUpScript* script = host->GetComponent<PopUpScript>();
    ASSERT_NE(script, nullptr);
    // Zones come from layout templates without a reference into the scene: they ask for the first host.
    EXPECT_EQ(world.FindObjectOfType<PopUpScript>(), script);
    std::vector<std::string> tags;
    for (Transform* root : world.rootTransforms()) {
        // Passing true includes inactive zones as well.
        for (Tutorials* zone : root->gameObject().GetComponentsInChildren<Tutorials>(true)) {
            // Without this skip, a Tutorials component on the host itself would be enough to
            // satisfy the check that the level has zones.
            if (&zone->gameObject() == host) continue;
            tags.push_back(zone->gameObject().tag);
        }
    }
    EXPECT_FALSE(tags.empty()) << "the first level has tutorial zones";
    // Each tutorial's zone stands before the first of its kind in the level that brings it.
    std::vector<std::string> shipped;
    {
        // A second world keeps the layouts' zones apart from those of the loaded scene. Layouts
        // are built one at a time and destroyed once their tags are collected.
        World layouts;
        for (int n = 1; n <= 21; ++n) {
            // Rounds 1 to 20 load the numbered levels, so n = 7 gives "NewLevelsMain/Level7";
            // round 21 loads the bonus level.
            auto tmpl = layouts.resources().Load(n <= 20 ? "NewLevelsMain/Level" + std::to_string(n)
                                                         : std::string("BonusLevel/Bonus_Level"));
            ASSERT_NE(tmpl, nullptr) << n;
            GameObject* root = Instantiate(layouts, *tmpl);
            ASSERT_NE(root, nullptr) << n;
            for (Tutorials* zone : root->GetComponentsInChildren<Tutorials>(true)) shipped.push_back(zone->gameObject().tag);
            layouts.Destroy(root);
            layouts.Frame();
        }
    }
    // The table drives the test, so a tutorial added to it is checked here without further
    // changes. Its tag needs a zone in some layout, and its show function needs a popup with a
    // Card/Picture child.
    for (const Tutorials::Entry& entry : Tutorials::kTable) {
        SCOPED_TRACE(std::string(entry.tag));
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), entry.tag), shipped.end())
            << "some layout has its zone";
        (script->*entry.show)();
        // The show call just made is what puts the popup here, so it is read anew for each entry.
        Popup* popup = script->m_popup.get();
        ASSERT_NE(popup, nullptr);
        Transform* picture = popup->transform().Find("Card/Picture");
        ASSERT_NE(picture, nullptr);
        std::string error;
        // Loading the sprite by its path proves that the picture exists, not merely that a path
        // was filled in; on failure the loader's own message is printed.
        EXPECT_NE(
            SpriteLibrary::Of(world).Load(picture->gameObject().GetComponent<Image>()->sprite.path, &error),
            nullptr)
            << error;
        script->TerminatePopUp();
        // Closing is given 30 frames to finish before the popup has to be inactive, and before the
        // next entry opens its own.
        world.RunFrames(30);
        EXPECT_FALSE(popup->gameObject().activeSelf());
    }
    // The game manager's diagnostic line is the only one.
    const std::vector<std::string> managerLine = {"currentLevel:0"};
    EXPECT_EQ(log.Texts(LogLevel::Error), managerLine);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST(GameSceneTutorials, TheFirstFruitTutorialStopsTheRunUntilItsCloseControlIsTapped) {
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    ASSERT_TRUE(UISystem::Of(world).PressButton("Canvas/Menu/StartButton"));
    PathFollower* follower = PlayerController::instance(world)->pathFollower.get();
    ASSERT_NE(follower, nullptr);
    int frames = 0;
    // The freeze is recognised by a time scale of 0. The cap of 600 frames keeps the test from
    // hanging if the zone is never reached; the assertion after the loop tells the two endings
    // apart.
    while (world.time().timeScale != 0 && frames < 600) {
        world.Frame();
        ++frames;
    }
    ASSERT_EQ(world.time().timeScale, 0) << "the fruit tutorial's zone lies just past the start";
    Popup* popup = PopupLibrary::Of(world).Get("SelectedFruit");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isOpen());
    // The flag is already saved while the popup is still up, so being shown, not being closed, is
    // what marks a tutorial as seen.
    EXPECT_EQ(world.prefs().GetInt("DialogueAlreadyShown4"), 1);
    const float stoppedAt = follower->distanceTravelled;
    // Frames keep passing at time scale 0. The runner must not move in them, yet the popup must
    // get through its opening and reach Shown.
    world.RunFrames(120);
    EXPECT_EQ(follower->distanceTravelled, stoppedAt) << "the runner waits while the popup is up";
    EXPECT_EQ(popup->state(), Popup::State::Shown);

    ASSERT_TRUE(UISystem::Of(world).PressButton("TutorialCanvas/SelectedFruit/Card/Close"));
    // Time resumes with the press itself, before another frame runs, while the popup takes some
    // frames more to go inactive.
    EXPECT_EQ(world.time().timeScale, 1);
    world.RunFrames(60);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The margin of 5 asks for real progress after the close, not just a tiny step.
    EXPECT_GT(follower->distanceTravelled, stoppedAt + 5);
}

// Runs from the menu's start until the game freezes or `frames` frames have passed; whether it froze.
bool RunUntilFrozen(World& world, int frames) {
    // A failed press also returns false, so a caller cannot tell it from a run that never froze.
    if (!UISystem::Of(world).PressButton("Canvas/Menu/StartButton")) return false;
    for (int i = 0; i < frames && world.time().timeScale != 0; ++i) world.Frame();
    // Checked again after the loop, so a freeze in the very last frame still counts.
    return world.time().timeScale == 0;
}

TEST(GameSceneTutorials, AfterARestartOnTheSameSaveTheSeenTutorialStaysAway) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // save.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gobble-tutorial-restart-" + std::to_string(::getpid()));
    // Clears anything left under this name, so the first world really starts on a fresh save.
    std::filesystem::remove_all(dir);
    // Each call builds a new world over the same prefs file, which is the only thing the two
    // sessions share.
    auto open = [&] {
        WorldOptions options;
        options.prefs = Prefs::Open(dir / "prefs.db");
        return std::make_unique<World>(std::move(options));
    };
    {
        // The first world is destroyed at the end of this block, before the second one opens the
        // file, so what the second knows must have come from the save.
        auto first = open();
        ASSERT_EQ(first->LoadSceneNow("game"), std::nullopt);
        first->Frame();
        ASSERT_TRUE(RunUntilFrozen(*first, 600));
        EXPECT_TRUE(PopupLibrary::Of(*first).Get("SelectedFruit")->isOpen());
    }
    auto second = open();
    ASSERT_EQ(second->LoadSceneNow("game"), std::nullopt);
    second->Frame();
    // Installed only after loading, so the count below sees the messages of the run alone.
    CaptureLogSink log;
    // Past the fruit tutorial's zone and on to the jump tutorial's, which this save has not seen.
    ASSERT_TRUE(RunUntilFrozen(*second, 1200));
    const std::vector<std::string> info = log.Texts(LogLevel::Info);
    // The line proves that the runner did pass through the fruit zone and the popup was held back,
    // instead of the zone being missed.
    EXPECT_EQ(std::count(info.begin(), info.end(), "Seen"), 1) << "the fruit zone, entered once";
    EXPECT_FALSE(PopupLibrary::Of(*second).Get("SelectedFruit")->isOpen());
    EXPECT_TRUE(PopupLibrary::Of(*second).Get("JumpTut")->isOpen());
    // The world goes first so that its prefs file is no longer in use when the directory is
    // deleted.
    second.reset();
    std::filesystem::remove_all(dir);
}

TEST(GameSceneTutorials, TheMenuTrackShowsTheBlockOfTheNextLevel) {
    struct Case {
        int32_t savedLevel;
        int current;  // slot
        const char* first;
        const char* last;
    };
    // The level to play is the saved one plus 1, and its slot is the saved level modulo 5. Saved 8
    // means level 9: slot 8 % 5 = 3 in the block 6 to 10. Saved 5 opens that same block at slot 0.
    for (Case c : {Case{0, 0, "1", "5"}, Case{5, 0, "6", "10"}, Case{8, 3, "6", "10"}}) {
        SCOPED_TRACE(c.savedLevel);
        World world;
        // Set before the scene loads, because the track reads the level when it is drawn.
        world.prefs().SetInt("Level", c.savedLevel);
        ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
        LevelUi* track = world.FindObjectOfType<LevelUi>();
        ASSERT_NE(track, nullptr);
        ASSERT_EQ(track->levels.size(), 5u);
        ASSERT_EQ(track->levelText.size(), 5u);
        EXPECT_EQ(track->levelText[0]->text, c.first);
        EXPECT_EQ(track->levelText[4]->text, c.last);
        for (int i = 0; i < 5; ++i) {
            GameObject* slot = track->levels[static_cast<size_t>(i)].get();
            const bool current = i == c.current;
            // The current slot swaps its own image for the highlight, so exactly one of the two is
            // enabled in each slot.
            EXPECT_EQ(slot->GetComponent<Image>()->enabled(), !current) << i;
            EXPECT_EQ(track->selectedImage[static_cast<size_t>(i)]->GetComponent<Image>()->enabled(), current)
                << i;
            // The current slot keeps the coming sprite beneath its highlight, hence the strict
            // comparison: with slot 3 current, slots 0 to 2 are done and 3 and 4 are coming.
            EXPECT_EQ(slot->GetComponent<Image>()->sprite.path,
                      i < c.current ? "UI/LevelDone" : "UI/LevelComing");
        }
    }
}

TEST(GameSceneTutorials, TheProgressBarFillsAsTheRunGoes) {
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    // Marking every tutorial as seen keeps popups from stopping time, so the frames below are
    // spent running.
    for (const Tutorials::Entry& entry : Tutorials::kTable) world.prefs().SetInt(entry.savedFlag, 1);
    world.Frame();
    LevelProgressionBar* bar = world.FindObjectOfType<LevelProgressionBar>();
    EXPECT_EQ(bar, nullptr) << "the heads-up display waits for the start";
    ASSERT_TRUE(UISystem::Of(world).PressButton("Canvas/Menu/StartButton"));
    world.RunFrames(100);
    bar = world.FindObjectOfType<LevelProgressionBar>();
    ASSERT_NE(bar, nullptr);
    // The measure is the distance from start to end, not the slider's range of 0 to 100.
    EXPECT_GT(bar->maxValue(), 100);
    Slider* slider = bar->LProgressBar.get();
    ASSERT_NE(slider, nullptr);
    // After 100 frames the run has barely begun, which gives a low mark to compare the later value
    // with.
    EXPECT_LE(slider->value(), 1);
    world.RunFrames(600);
    const float later = slider->value();
    // Loose bounds: past 5 shows that the bar moves with the run, and below 100 that the level has
    // not ended yet.
    EXPECT_GT(later, 5);
    EXPECT_LT(later, 100);
}

}  // namespace
