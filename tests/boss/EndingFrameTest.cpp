// Every ending as the player sees it, on a 9:16 phone and on a taller one: the bot plays the level from its
// last stretch to the result panel, and every frame the runner's and the boss's meshes are projected
// through the live camera. From the moment the ending starts until the blow that decides the fight, both
// stand wholly on the screen; after it, until the result panel covers the view, at least one of them does.
// And all the way from the last stretch on, nothing is drawn between the camera and the runner: no shape
// still seen holds the camera or crosses the line from the camera to the runner's middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "app/bot/Bot.h"
#include "boss/Bmoveup.h"
#include "boss/CHealth.h"
#include "boss/Enemy_Boss.h"
#include "boss/ScreenBox.h"
#include "flow/GameAtLevel.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/Material.h"
#include "platform/fx/MeshRenderer.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"

using namespace engine;
using screen_test::Project;
using screen_test::ScreenBox;

namespace {

struct EndingCase {
    const char* name;
    int level;
    int bonusLevelCount;
    bool hasBoss;
    float aspect;
};

// Whether the whole box lies on the screen.
bool OnScreen(const ScreenBox& box) {
    return !box.behind && box.x0 >= 0 && box.x1 <= 1 && box.y0 >= 0 && box.y1 <= 1;
}

bool MostlyOnScreen(const ScreenBox& box) {
    const ScreenBox screen{0, 0, 1, 1};
    return !box.behind && box.Area() > 0 && box.Overlap(screen) >= 0.75f * box.Area();
}

// Whether a mesh is seen: drawn, and not faded out of the way.
bool Seen(const MeshRenderer& mesh) {
    if (!mesh.isActiveAndEnabled()) return false;
    const float alpha = mesh.sharedMaterial ? mesh.sharedMaterial->color.a : 1.0f;
    return alpha * mesh.occlusionFade > 0.35f;
}

bool Under(const GameObject& o, const GameObject* root) {
    return root && o.transform().IsChildOf(root->transform());
}

class EndingFrame : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingFrame, KeepsTheRunnerAndTheBossInViewAndNothingInFrontOfTheRunner) {
    const EndingCase c = GetParam();
    World world;
    ASSERT_EQ(game_test::LoadGameAtLevel(world, c.level, c.bonusLevelCount), std::nullopt);
    CameraBrain& brain = CameraBrain::Of(world);
    brain.aspect = c.aspect;
    bot::Bot bot{world};
    GameObject* runner = world.FindWithTag("Player");
    ASSERT_NE(runner, nullptr);
    PlayerController* player = runner->GetComponent<PlayerController>();
    ASSERT_NE(player, nullptr);
    PathFollower* follower = runner->transform().parent()->gameObject().GetComponent<PathFollower>();
    ASSERT_TRUE(follower && follower->path);

    // The ending starts at the first of its camera volumes still switched on (in the bonus level, at the
    // hammer): the bot starts a little before it.
    float endingZ = std::numeric_limits<float>::max();
    for (std::string_view tag : {PlayerTags::kCamChangeBoss, PlayerTags::kGunChange, PlayerTags::kCamChangeWall,
                                 PlayerTags::kHammer}) {
        for (GameObject* o : world.FindGameObjectsWithTag(tag))
            if (o->activeInHierarchy()) endingZ = std::min(endingZ, o->transform().position().z);
        if (tag == PlayerTags::kHammer && c.bonusLevelCount == 0) {
            for (GameObject* o : world.FindGameObjectsWithTag(tag))
                if (o->activeInHierarchy()) endingZ = o->transform().position().z;
        }
    }
    ASSERT_LT(endingZ, std::numeric_limits<float>::max()) << "no ending volume";

    auto fighterBoss = [&]() -> GameObject* {
        GameObject* fight = player->Boss.get();
        if (!fight) return nullptr;
        if (auto* f = fight->GetComponent<Enemy_Boss>()) return f->boss.get();
        if (auto* f = fight->GetComponent<Bmoveup>()) return f->boss.get();
        return nullptr;
    };

    bool skipped = false, started = false, decided = false;
    int frames = 0;
    for (; bot.phase() != bot::Bot::Phase::Result && frames < 90 * 60; ++frames) {
        bot.Step();
        world.Frame();
        ASSERT_NE(bot.phase(), bot::Bot::Phase::Over) << "the level was lost";
        if (!skipped) {
            if (bot.phase() == bot::Bot::Phase::Run && follower->speed > 1) {
                game_test::SkipRunTo(*follower, endingZ - 30);
                skipped = true;
            }
            continue;
        }
        if (bot.phase() == bot::Bot::Phase::Result) break;
        const CameraPose pose = brain.pose();
        const VirtualCamera* live = brain.liveCamera();
        const std::string when = std::string(c.name) + ", frame " + std::to_string(frames) + " through " +
                                 (live ? live->gameObject().name : std::string("no virtual camera"));

        // Nothing in front of the runner; and once the boss is knocked away, nothing in front of it while
        // the boss camera follows its flight.
        const ScreenBox runnerBox = Project(*runner, pose, brain.aspect);
        GameObject* boss = fighterBoss();
        const bool followingBoss = boss && live && live->lookAt && Under(*live->lookAt, boss);
        GameObject* subject = followingBoss ? boss : runner;
        Vec3 middle(0);
        int n = 0;
        for (const MeshRenderer* m : subject->GetComponentsInChildren<MeshRenderer>()) {
            middle += m->transform().position();
            ++n;
        }
        ASSERT_GT(n, 0);
        middle /= static_cast<float>(n);
        for (Transform* root : world.rootTransforms())
        for (const MeshRenderer* m : root->gameObject().GetComponentsInChildren<MeshRenderer>()) {
            if (!Seen(*m) || Under(m->gameObject(), runner) || Under(m->gameObject(), boss)) continue;
            EXPECT_FALSE(m->CrossesSegment(pose.position, middle))
                << when << ": \"" << m->gameObject().name << "\" stands between the camera and the "
                << (followingBoss ? "flying boss" : "runner");
        }

        started = started || bot.phase() == bot::Bot::Phase::Fight || player->WallMove ||
                  !player->gamestarted;
        if (!started) continue;
        decided = decided || !c.hasBoss ||
                  (player->castlHealth && player->castlHealth->currentHealth <= 0) || player->bossdead;
        const bool runnerSeen = OnScreen(runnerBox);
        if (c.hasBoss && !decided) {
            ASSERT_NE(boss, nullptr) << when;
            const ScreenBox bossBox = Project(*boss, pose, brain.aspect);
            EXPECT_TRUE(runnerSeen) << when << ", the runner is cut off: " << runnerBox.Text();
            EXPECT_TRUE(OnScreen(bossBox)) << when << ", the boss is cut off: " << bossBox.Text();
        } else if (c.hasBoss) {
            // Once the fight is decided the view may move on to the flying boss: one of the two is still
            // in it, mostly.
            const ScreenBox bossBox = boss ? Project(*boss, pose, brain.aspect) : ScreenBox{};
            EXPECT_TRUE(MostlyOnScreen(runnerBox) || MostlyOnScreen(bossBox))
                << when << ", neither the runner nor the boss is in view; the runner: " << runnerBox.Text()
                << ", the boss: " << bossBox.Text();
        } else {
            EXPECT_TRUE(runnerSeen) << when << ", the runner is cut off: " << runnerBox.Text();
        }
        if (HasFailure()) return;
    }
    EXPECT_TRUE(started) << c.name << ": the ending never started";
    EXPECT_EQ(bot.phase(), bot::Bot::Phase::Result) << c.name << ": no result panel after " << frames << " frames";
}

constexpr float kPhone = 9.0f / 16.0f;
constexpr float kTallPhone = 9.0f / 19.5f;

std::string CaseName(const ::testing::TestParamInfo<EndingCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingFrame,
    ::testing::Values(EndingCase{"Boss", 2, 5, true, kPhone}, EndingCase{"BossTall", 2, 5, true, kTallPhone},
                      EndingCase{"BigBoss", 5, 5, true, kPhone},
                      EndingCase{"BigBossTall", 5, 5, true, kTallPhone},
                      EndingCase{"WallRun", 4, 5, false, kPhone},
                      EndingCase{"WallRunTall", 4, 5, false, kTallPhone},
                      EndingCase{"Hammer", 5, 0, false, kPhone},
                      EndingCase{"HammerTall", 5, 0, false, kTallPhone},
                      EndingCase{"Gun", 12, 5, true, kPhone}, EndingCase{"GunTall", 12, 5, true, kTallPhone},
                      EndingCase{"Ragdoll", 7, 3, true, kPhone},
                      EndingCase{"RagdollTall", 7, 3, true, kTallPhone}),
    CaseName);

}  // namespace
