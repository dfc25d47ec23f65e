// The level track on the menu and the progress bar in the heads-up display: which slots of the block of
// five are finished and which is current, the numbers under them, and the bar filling along z from the
// start of the path to its end, whatever path the runner is on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/path/SplinePath.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PathFollower.h"
#include "progress/LevelProgressionBar.h"
#include "progress/LevelUi.h"

namespace {

using engine::Vec2;

// Five slots laid out in the coming look, each with its highlight (off) and its number label.
class LevelTrack {
public:
    explicit LevelTrack(int32_t savedLevel) {
        world.prefs().SetInt("Level", savedLevel);
        engine::GameObject& menu = world.CreateObject("Menu");
        menu.SetActive(false);
        ui = menu.AddComponent<LevelUi>();
        ui->Previous = {"UI/SlotDone"};
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& slot = world.CreateObject("Slot" + std::to_string(i), &menu.transform());
            slot.AddComponent<engine::RectTransform>()->SetSize({50, 50});
            slot.AddComponent<engine::Image>()->sprite = {"UI/SlotComing"};
            engine::GameObject& glow = world.CreateObject("Glow", &slot.transform());
            glow.AddComponent<engine::Image>()->SetEnabled(false);
            engine::GameObject& number = world.CreateObject("Number", &slot.transform());
            ui->levels.emplace_back(&slot);
            ui->selectedImage.emplace_back(&glow);
            ui->levelText.emplace_back(number.AddComponent<engine::Text>());
        }
        menu.SetActive(true);
    }

    // Each slot's look: 'd' finished, 'C' current, '.' as laid out.
    std::string Looks() const {
        std::string s;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* slot = ui->levels[static_cast<size_t>(i)].get();
            auto* image = slot->GetComponent<engine::Image>();
            auto* glow = ui->selectedImage[static_cast<size_t>(i)]->GetComponent<engine::Image>();
            Vec2 size = slot->GetComponent<engine::RectTransform>()->rectSize();
            if (size == Vec2(62, 70) && image->enabled() && image->sprite.path == "UI/SlotDone" &&
                !glow->enabled())
                s += 'd';
            else if (size == Vec2(82, 90) && !image->enabled() && glow->enabled())
                s += 'C';
            else if (size == Vec2(50, 50) && image->enabled() && image->sprite.path == "UI/SlotComing" &&
                     !glow->enabled())
                s += '.';
            else
                s += '?';
        }
        return s;
    }
    std::string Numbers() const {
        std::string s;
        for (const auto& t : ui->levelText) s += (s.empty() ? "" : " ") + t->text;
        return s;
    }

    engine::World world;
    LevelUi* ui = nullptr;
};

TEST(LevelUiTest, DrawsTheBlockOfFiveThatHoldsTheNextLevel) {
    struct Case {
        int32_t savedLevel;  // the level to play is one more
        const char* looks;
        const char* numbers;
    };
    const Case cases[] = {
        {0, "C....", "1 2 3 4 5"},  // a fresh save: the block's first level
        {1, "dC...", "1 2 3 4 5"},
        {4, "ddddC", "1 2 3 4 5"},   // the block's last level
        {5, "C....", "6 7 8 9 10"},  // the next block starts over
        {6, "dC...", "6 7 8 9 10"},
        {9, "ddddC", "6 7 8 9 10"},
        {10, "C....", "11 12 13 14 15"},
        {23, "dddC.", "21 22 23 24 25"},
        {100, "C....", "101 102 103 104 105"},
        // The top of the saved range: level 2147483647 is the block's second, and the numbers do not wrap.
        {2147483646, "dC...", "2147483646 2147483647 2147483648 2147483649 2147483650"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved Level " + std::to_string(c.savedLevel));
        LevelTrack track(c.savedLevel);
        EXPECT_EQ(track.Looks(), c.looks);
        EXPECT_EQ(track.Numbers(), c.numbers);
        EXPECT_FLOAT_EQ(track.ui->currentLevel(), static_cast<float>(c.savedLevel) + 1.0f);
    }
}

TEST(LevelUiTest, TheTrackIsDrawnOnceAtItsFirstShowing) {
    LevelTrack track(2);
    ASSERT_EQ(track.Looks(), "ddC..");
    // The level moves on while the menu is away: the track keeps what it drew until the scene reloads.
    track.world.prefs().SetInt("Level", 3);
    track.ui->gameObject().SetActive(false);
    track.ui->gameObject().SetActive(true);
    EXPECT_EQ(track.Looks(), "ddC..");
    EXPECT_EQ(track.Numbers(), "1 2 3 4 5");
}

TEST(LevelUiTest, SlotOperationsOutsideTheTrackChangeNothing) {
    LevelTrack track(0);
    for (int32_t id : {-1, 5, 1000}) {
        track.ui->UiReset(id);
        track.ui->UiChange(id);
    }
    EXPECT_EQ(track.Looks(), "C....");
    // A track laid out with fewer slots still gets its numbers and its current slot.
    track.ui->levels.resize(2);
    track.ui->selectedImage.clear();
    track.ui->UiChange(1);
    EXPECT_EQ(track.ui->levels[1]->GetComponent<engine::RectTransform>()->rectSize(), Vec2(82, 90));
}

TEST(LevelUiTest, TheUncalledHelpersGiveTheSlotAndTheBlock) {
    LevelTrack track(11);  // level 12
    EXPECT_FLOAT_EQ(track.ui->setLevel(), 2.0f);
    EXPECT_FLOAT_EQ(track.ui->setText(), 2.4f);
}

// A runner and the end of its path, with the bar in a heads-up display that shows when the run starts.
class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBarTest() {
        runner = &world.CreateObject("Player");
        end = &world.CreateObject("End");
        end->transform().SetPosition({0, 0, 200});
        hud = &world.CreateObject("InGame");
        hud->SetActive(false);
        barObject = &world.CreateObject("Bar", &hud->transform());
        bar = barObject->AddComponent<engine::Slider>();
        bar->SetMaxValue(100);
        progress = hud->AddComponent<LevelProgressionBar>();
        progress->LProgressBar = engine::Ref(bar);
        progress->End = engine::Ref(end);
        progress->player = engine::Ref(runner);
    }
    void PlaceRunner(float z) {
        runner->transform().SetPosition({1.5f, 0, z});
        world.Frame();
    }

    engine::World world;
    engine::GameObject* runner = nullptr;
    engine::GameObject* end = nullptr;
    engine::GameObject* hud = nullptr;
    engine::GameObject* barObject = nullptr;
    engine::Slider* bar = nullptr;
    LevelProgressionBar* progress = nullptr;
};

TEST_F(ProgressBarTest, FillsInWholeStepsFromStartToEnd) {
    runner->transform().SetPosition({0, 0, 40});
    bar->SetValue(77);
    hud->SetActive(true);
    EXPECT_FLOAT_EQ(progress->maxValue(), 160);
    EXPECT_EQ(bar->value(), 0) << "the bar starts empty";
    struct Case {
        float z;
        float value;
    };
    const Case cases[] = {
        {40, 0},       // the start
        {41, 0},       // 0.625 %: the fraction is dropped
        {120, 50},     // halfway
        {199.9f, 99},  // just short of the end
        {200, 100},    // the end
        {216, 90},     // past the end the distance grows again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        PlaceRunner(c.z);
        EXPECT_EQ(bar->value(), c.value);
    }
    EXPECT_FLOAT_EQ(progress->current, 90);
}

TEST_F(ProgressBarTest, MeasuresFromWhereTheRunnerStoodWhenTheBarFirstShowed) {
    runner->transform().SetPosition({0, 0, 100});
    hud->SetActive(true);
    PlaceRunner(150);
    EXPECT_EQ(bar->value(), 50);
    // Hidden for a pause and shown again, it keeps its measure.
    hud->SetActive(false);
    hud->SetActive(true);
    PlaceRunner(150);
    EXPECT_EQ(bar->value(), 50);
}

TEST_F(ProgressBarTest, AnEndLevelWithTheStartShowsAFullBarInsteadOfDividingByZero) {
    runner->transform().SetPosition({0, 0, 200});
    hud->SetActive(true);
    EXPECT_EQ(progress->maxValue(), 0);
    PlaceRunner(200);
    EXPECT_EQ(bar->value(), 100);
    PlaceRunner(150);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_FALSE(std::isnan(progress->current));
}

TEST_F(ProgressBarTest, FollowsTheRunnerAcrossAPathChangedMidLevel) {
    // Two paths from the same start to the same end: a straight one and one that swings out to the side.
    engine::SplinePath* straight = world.CreateObject("Path1").AddComponent<engine::SplinePath>();
    straight->points = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}};
    engine::SplinePath* swing = world.CreateObject("Path2").AddComponent<engine::SplinePath>();
    swing->points = {{0, 0, 0}, {-4, 0, 60}, {-4, 0, 140}, {0, 0, 200}};
    engine::GameObject& rig = world.CreateObject("PlayerPath");
    rig.SetActive(false);
    auto* follower = rig.AddComponent<PathFollower>();
    follower->path = engine::Ref(straight);
    follower->endRule = engine::EndOfPath::Stop;
    follower->speed = 40;
    runner->transform().SetParent(&rig.transform(), false);
    rig.SetActive(true);
    hud->SetActive(true);
    ASSERT_FLOAT_EQ(progress->maxValue(), 200);

    float last = -1;
    bool changed = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        world.Frame();
        if (!changed && runner->transform().position().z >= 80) {
            // The layout's route tag hands the follower the other path.
            follower->path = engine::Ref(swing);
            follower->OnPathChanged();
            changed = true;
        }
        // One percent of the bar is two units of z here.
        ASSERT_NEAR(bar->value(), runner->transform().position().z / 2.0f, 1.0f) << "frame " << frame;
        ASSERT_GE(bar->value(), last) << "the bar never drops before the end";
        last = bar->value();
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(bar->value(), 100) << "the swung path ends at the same end";
}

}  // namespace
