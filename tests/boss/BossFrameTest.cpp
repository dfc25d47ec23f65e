// The boss view on a phone held upright: the bot plays a returning player's level to its fight, and for
// the first seconds of the fight every part of the boss and of the runner, projected through the camera
// the player sees, lies on the screen between the boss bar and the banner. The ordinary bosses, the small
// first one and the big ones of every fifth level are all framed by the same view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "app/bot/Bot.h"
#include "economy/SaveKeys.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/prefs/Prefs.h"
#include "tutorial/TutorialsSeen.h"

using namespace engine;

namespace {

// A box on the screen: 0..1 from the left and from the top.
struct ScreenBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool behind = false;
    std::string Text() const {
        std::ostringstream s;
        s << "x " << x0 << ".." << x1 << " y " << y0 << ".." << y1
          << (behind ? " (partly behind the camera)" : "");
        return s.str();
    }
};

// Every mesh under `root` (unit primitives, so its corners bound it) through the camera's pose.
ScreenBox Project(const GameObject& root, const CameraPose& pose, float aspect) {
    ScreenBox box;
    const float tanHalf = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
    const Quat toView = glm::inverse(pose.rotation);
    for (const MeshRenderer* mesh : root.GetComponentsInChildren<MeshRenderer>()) {
        const Transform& t = mesh->transform();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                             (corner & 4) ? 0.5f : -0.5f);
            const Vec3 v = toView * (t.TransformPoint(local) - pose.position);
            if (v.z <= 0.01f) {
                box.behind = true;
                continue;
            }
            const float x = 0.5f + 0.5f * v.x / (v.z * tanHalf * aspect);
            const float y = 0.5f - 0.5f * v.y / (v.z * tanHalf);
            box.x0 = std::min(box.x0, x);
            box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y);
        }
    }
    return box;
}

// The boss bar's lower edge and the banner's upper edge, as parts of the screen's height.
constexpr float kBelowBossBar = 0.12f;
constexpr float kAboveBanner = 870.0f / 960.0f;

struct FrameCase {
    int level;
};

class BossView : public ::testing::TestWithParam<FrameCase> {};

TEST_P(BossView, HoldsTheWholeBossAndTheRunnerDuringTheFight) {
    const int level = GetParam().level;
    World world;
    tutorial_test::MarkTutorialsSeen(world.prefs());
    world.prefs().SetInt(SaveKeys::kLevel, level - 1);
    world.prefs().SetInt(SaveKeys::kBonusLevelCount, 1);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    bot::Bot bot{world};
    int frames = 0;
    while (bot.phase() != bot::Bot::Phase::Fight && frames++ < 120 * 60) {
        bot.Step();
        world.Frame();
    }
    ASSERT_EQ(bot.phase(), bot::Bot::Phase::Fight) << "level " << level << " never reached its fight";
    const GameObject* boss = world.FindByPath("Ending/BossFight/BOSS");
    const GameObject* runner = world.FindWithTag("Player");
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(runner, nullptr);
    CameraBrain& brain = CameraBrain::Of(world);
    // No taps: the boss stands and strikes (every three seconds) instead of flying off.
    for (int frame = 1; frame <= 4 * 60; ++frame) {
        world.Frame();
        if (frame < 30 || frame % 15 != 0) continue;
        for (const auto& [what, object] : {std::pair{"boss", boss}, std::pair{"runner", runner}}) {
            const ScreenBox box = Project(*object, brain.pose(), brain.aspect);
            const std::string where = "level " + std::to_string(level) + ", " + std::to_string(frame) +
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

INSTANTIATE_TEST_SUITE_P(BossLevels, BossView,
                         ::testing::Values(FrameCase{1}, FrameCase{2}, FrameCase{5}, FrameCase{6},
                                           FrameCase{10}, FrameCase{11}, FrameCase{15}, FrameCase{16},
                                           FrameCase{20}, FrameCase{21}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
