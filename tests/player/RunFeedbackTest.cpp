// The run's small signs in the shipped game scene: the pickup counts that float up over the runner, and the
// character's squash as it grows and shiver as it shrinks, played on its model so the runner's own scale,
// its measure of size, stays exact.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/RunFeedback.h"

using namespace engine;

namespace {

void RunFor(World& w, float seconds) {
    w.RunFrames(static_cast<int>(seconds * 60 + 0.5f));
}

struct PopupCase {
    const char* name;
    // The runner's counter the label follows, and the label's object under the run's screen.
    int32_t PlayerController::*count;
    const char* label;
    std::function<int32_t(const PickupPopups&)> shown;
};

class PickupPopupsTest : public ::testing::TestWithParam<PopupCase> {};

TEST_P(PickupPopupsTest, EachPickupFloatsAPlusOverTheRunnerAndAStreakCountsUp) {
    const PopupCase& c = GetParam();
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    PlayerController* runner = PlayerController::instance(world).get();
    ASSERT_NE(runner, nullptr);
    GameObject* host = world.FindByPath("Canvas/InGame/PickupPopups");
    GameObject* labelObj = world.FindByPath(std::string("Canvas/InGame/PickupPopups/") + c.label);
    ASSERT_TRUE(host && labelObj);
    auto* popups = host->GetComponent<PickupPopups>();
    auto* label = labelObj->GetComponent<Text>();
    auto* rect = labelObj->GetComponent<RectTransform>();
    ASSERT_TRUE(popups && label && rect);
    // The run's screen comes up with the counts the runner already has: none of them is a pickup.
    runner->*c.count = 3;
    host->transform().parent()->gameObject().SetActive(true);
    world.Frame();
    EXPECT_FALSE(labelObj->activeSelf());

    runner->*c.count += 1;
    world.Frame();
    EXPECT_TRUE(labelObj->activeSelf());
    EXPECT_EQ(label->text, "+1");
    // Over the runner's head: above where the runner's feet show, on the screen.
    const std::optional<Vec2> feet = runfeedback::ViewportPoint(world, runner->transform().position());
    ASSERT_TRUE(feet.has_value());
    EXPECT_GT(rect->anchorMin.y, feet->y);
    EXPECT_NEAR(rect->anchorMin.x, feet->x, 0.1f);
    EXPECT_GT(rect->anchorMin.x, 0);
    EXPECT_LT(rect->anchorMin.x, 1);
    const float startY = rect->anchoredPosition.y;

    // Another pickup while the first is still up adds to it, two at once add two.
    RunFor(world, 0.3f);
    EXPECT_GT(rect->anchoredPosition.y, startY) << "it rises";
    runner->*c.count += 2;
    world.Frame();
    EXPECT_EQ(label->text, "+3");
    EXPECT_EQ(c.shown(*popups), 3);

    // It fades and goes; the next pickup starts from one again.
    RunFor(world, popups->showSeconds + 0.1f);
    EXPECT_FALSE(labelObj->activeSelf());
    EXPECT_EQ(c.shown(*popups), 0);
    runner->*c.count += 1;
    world.Frame();
    EXPECT_EQ(label->text, "+1");

    // A new run counts from nothing: the drop to 0 shows no count, the next pickup shows one.
    runner->*c.count = 0;
    world.Frame();
    EXPECT_FALSE(labelObj->activeSelf());
    runner->*c.count = 1;
    world.Frame();
    EXPECT_EQ(label->text, "+1");
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, PickupPopupsTest,
    ::testing::Values(PopupCase{"fruit", &PlayerController::GrowScore, "Fruit",
                                [](const PickupPopups& p) { return p.fruitShown(); }},
                      PopupCase{"coins", &PlayerController::CoinScore, "Coins",
                                [](const PickupPopups& p) { return p.coinShown(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct SquashCase {
    const char* name;
    float step;
    // Times the model's height crosses its rest while it plays: once for a squash that springs back
    // taller, many times for a shiver.
    int minCrossings;
    int maxCrossings;
};

class GrowthSquashTest : public ::testing::TestWithParam<SquashCase> {};

TEST_P(GrowthSquashTest, TheModelSquashesOrShiversAndComesBackToRestExactly) {
    const SquashCase& c = GetParam();
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.RunFrames(3);
    PlayerController* runner = PlayerController::instance(world).get();
    ASSERT_NE(runner, nullptr);
    auto* squash = runner->gameObject().GetComponent<GrowthSquash>();
    ASSERT_TRUE(squash && squash->model);
    Transform& model = squash->model->transform();
    const Vec3 rest = model.localScale();
    const Vec3 size = runner->transform().localScale() + Vec3(c.step);

    runner->transform().SetLocalScale(size);
    int crossings = 0, side = 0;
    bool squashedFirst = false;
    for (int frame = 0; frame < 20; ++frame) {
        world.Frame();
        const float dy = model.localScale().y - rest.y;
        if (std::abs(dy) < 1e-4f) continue;
        const int now = dy < 0 ? -1 : 1;
        if (side == 0) squashedFirst = now < 0 && model.localScale().x > rest.x;
        if (side != 0 && now != side) ++crossings;
        side = now;
        EXPECT_EQ(runner->transform().localScale(), size) << "the runner's own scale is its size";
    }
    EXPECT_TRUE(squashedFirst) << "it gives way first: lower and wider";
    EXPECT_GE(crossings, c.minCrossings);
    EXPECT_LE(crossings, c.maxCrossings);

    RunFor(world, 0.5f);
    EXPECT_EQ(model.localScale(), rest);
    EXPECT_EQ(squash->factor(), Vec3(1, 1, 1));
    EXPECT_EQ(runner->transform().localScale(), size);
}

INSTANTIATE_TEST_SUITE_P(Shipped, GrowthSquashTest,
                         ::testing::Values(SquashCase{"grow", 0.1f, 1, 1}, SquashCase{"shrink", -0.1f, 4, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
