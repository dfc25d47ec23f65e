// The boss view on a phone held upright: the bot starts a returning player's level, the run skips to its
// last stretch and the runner comes to the fight small or grown, and for the first seconds of the fight
// every part of the boss and of the runner, projected through the camera the player sees, lies on the
// screen between the boss bar and the banner. The ordinary bosses, the small
// first one and the big ones of every fifth level are all framed by the same view. In a gun level the view
// looks past the runner's shoulder instead: the boss stands clear of the runner on the screen, wherever the
// runner stopped across the track and however big it grew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot/Bot.h"
#include "boss/ScreenBox.h"
#include "flow/GameAtLevel.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/input/Input.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"

using namespace engine;
using screen_test::Project;
using screen_test::ScreenBox;

namespace {

// The boss bar's lower edge and the banner's upper edge, as parts of the screen's height.
constexpr float kBelowBossBar = 0.12f;
constexpr float kAboveBanner = 870.0f / 960.0f;

// World z the run skips ahead to: short of the boss view and the fight.
// 30 m before the layouts' end.
float SkipToZ() { return game_test::LayoutEndZ() - 30; }

struct FrameCase {
    int level;
    // The runner's size as it reaches the fight: the bot's runs arrive between these two.
    float size;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << "level " << c.level << ", size " << c.size;
}

class BossView : public ::testing::TestWithParam<FrameCase> {};

TEST_P(BossView, HoldsTheWholeBossAndTheRunnerDuringTheFight) {
    const int level = GetParam().level;
    const float size = GetParam().size;
    World world;
    ASSERT_EQ(game_test::LoadGameAtLevel(world, level, 1), std::nullopt);
    bot::Bot bot{world};
    GameObject* runner = world.FindWithTag("Player");
    ASSERT_NE(runner, nullptr);
    PathFollower* follower = runner->transform().parent()->gameObject().GetComponent<PathFollower>();
    ASSERT_TRUE(follower && follower->path);
    // The bot starts the level; the layout's run is the business of other tests: the follower skips to
    // its last stretch, and the runner comes to the fight at the case's size.
    bool skipped = false;
    int frames = 0;
    while (bot.phase() != bot::Bot::Phase::Fight && frames++ < 120 * 60) {
        bot.Step();
        world.Frame();
        if (!skipped && bot.phase() == bot::Bot::Phase::Run && follower->speed > 1) {
            game_test::SkipRunTo(*follower, SkipToZ());
            skipped = true;
        }
        if (skipped) runner->transform().SetLocalScale(Vec3(size));
    }
    ASSERT_EQ(bot.phase(), bot::Bot::Phase::Fight) << "level " << level << " never reached its fight";
    const GameObject* boss = world.FindByPath("Ending/BossFight/BOSS");
    ASSERT_NE(boss, nullptr);
    const GameObject* runnerSeen = runner;
    CameraBrain& brain = CameraBrain::Of(world);
    // No taps: the boss stands and strikes (every three seconds) instead of flying off.
    for (int frame = 1; frame <= 4 * 60; ++frame) {
        world.Frame();
        if (frame < 30 || frame % 15 != 0) continue;
        for (const auto& [what, object] : {std::pair{"boss", boss}, std::pair{"runner", runnerSeen}}) {
            const ScreenBox box = Project(*object, brain.pose(), brain.aspect);
            const std::string where = "level " + std::to_string(level) + ", size " + std::to_string(size) +
                                      ", " + std::to_string(frame) +
                                      " frames into the fight, the " + what + ": " + box.Text();
            EXPECT_FALSE(box.behind) << where;
            EXPECT_GT(box.x0, 0.0f) << where;
            EXPECT_LT(box.x1, 1.0f) << where;
            EXPECT_GT(box.y0, kBelowBossBar) << where;
            EXPECT_LT(box.y1, kAboveBanner) << where;
        }
        if (HasFailure()) return;
    }
}

// Where the runner stops across the track (the left clamp, the middle, the right clamp) and how big it is.
enum class Across { Left, Middle, Right };

struct GunCase {
    int level;
    Across across;
    float size;
};

class GunView : public ::testing::TestWithParam<GunCase> {};

TEST_P(GunView, ShowsTheBossBesideTheRunnerWhereverTheRunnerStopped) {
    const GunCase c = GetParam();
    World world;
    ASSERT_EQ(game_test::LoadGameAtLevel(world, c.level, 5), std::nullopt);
    bot::Bot bot{world};
    GameObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    PlayerController* runner = player->GetComponent<PlayerController>();
    ASSERT_TRUE(runner && runner->LeftClamp && runner->RightClamp && runner->GunEnd);
    PathFollower* follower = player->transform().parent()->gameObject().GetComponent<PathFollower>();
    ASSERT_TRUE(follower && follower->path);
    const GameObject* fightPanel = world.FindByPath("Canvas/Fight");
    ASSERT_NE(fightPanel, nullptr);

    // The bot plays up to the gun volume, from the layout's last stretch on.
    bool skipped = false;
    int frames = 0;
    while (!runner->GunEnd->activeSelf() && frames++ < 120 * 60) {
        bot.Step();
        world.Frame();
        if (!skipped && bot.phase() == bot::Bot::Phase::Run && follower->speed > 1) {
            game_test::SkipRunTo(*follower, SkipToZ());
            skipped = true;
        }
    }
    ASSERT_TRUE(runner->GunEnd->activeSelf()) << "level " << c.level << " never became a gun level";
    // From here the runner is steered by hand to its spot and runs into the gun wall; nobody fires.
    if (Input::Of(world).touchCount() > 0) Input::Of(world).PushTouchCancel(0);
    while (!fightPanel->activeInHierarchy() && frames++ < 120 * 60) {
        const float left = runner->LeftClamp->transform().position().x;
        const float right = runner->RightClamp->transform().position().x;
        const float x = c.across == Across::Left    ? left
                        : c.across == Across::Right ? right
                                                    : (left + right) / 2;
        const Vec3 p = player->transform().position();
        player->transform().SetPosition({x, p.y, p.z});
        player->transform().SetLocalScale(Vec3(c.size));
        world.Frame();
    }
    ASSERT_TRUE(fightPanel->activeInHierarchy()) << "level " << c.level << " never reached its fight";
    const GameObject* boss = world.FindByPath("Ending/BossFight/BOSS");
    ASSERT_NE(boss, nullptr);

    CameraBrain& brain = CameraBrain::Of(world);
    for (int frame = 1; frame <= 4 * 60; ++frame) {
        world.Frame();
        if (frame < 60 || frame % 15 != 0) continue;
        const ScreenBox bossBox = Project(*boss, brain.pose(), brain.aspect);
        const ScreenBox runnerBox = Project(*player, brain.pose(), brain.aspect);
        const ScreenBox screen{0, kBelowBossBar, 1, kAboveBanner};
        const std::string where = "level " + std::to_string(c.level) + ", " + std::to_string(frame) +
                                  " frames into the fight, the boss: " + bossBox.Text() +
                                  ", the runner: " + runnerBox.Text();
        ASSERT_FALSE(bossBox.behind) << where;
        ASSERT_GT(bossBox.Area(), 0.0f) << where;
        EXPECT_GT(bossBox.Overlap(screen), 0.75f * bossBox.Area()) << "the boss is off the screen, " << where;
        EXPECT_FALSE(runnerBox.Contains((bossBox.x0 + bossBox.x1) / 2, (bossBox.y0 + bossBox.y1) / 2))
            << "the runner covers the boss, " << where;
        EXPECT_LT(bossBox.Overlap(runnerBox), 0.5f * bossBox.Area())
            << "the runner covers the boss, " << where;
        if (HasFailure()) return;
    }
}

std::vector<GunCase> GunCases() {
    std::vector<GunCase> cases;
    for (int level : {12, 17})
        for (Across across : {Across::Left, Across::Middle, Across::Right})
            for (float size : {0.5f, 1.5f, 2.7f}) cases.push_back({level, across, size});
    return cases;
}

std::string GunCaseName(const ::testing::TestParamInfo<GunCase>& info) {
    static const char* const kAcross[] = {"Left", "Middle", "Right"};
    const GunCase& c = info.param;
    return "Level" + std::to_string(c.level) + kAcross[static_cast<int>(c.across)] + "Size" +
           std::to_string(static_cast<int>(c.size * 10));
}

INSTANTIATE_TEST_SUITE_P(GunLevels, GunView, ::testing::ValuesIn(GunCases()), GunCaseName);

// The ordinary bosses and the big ones of every fifth level, each kind met by a small and a grown runner.
INSTANTIATE_TEST_SUITE_P(BossLevels, BossView,
                         ::testing::Values(FrameCase{1, 1.5f}, FrameCase{2, 2.8f}, FrameCase{5, 2.8f},
                                           FrameCase{6, 1.5f}, FrameCase{10, 1.5f}, FrameCase{11, 2.8f},
                                           FrameCase{15, 2.8f}, FrameCase{16, 1.5f}, FrameCase{20, 1.5f},
                                           FrameCase{21, 2.8f}),
                         [](const auto& info) {
    return "Level" + std::to_string(info.param.level) + "Size" +
           std::to_string(static_cast<int>(std::lround(info.param.size * 10)));
});

}  // namespace
