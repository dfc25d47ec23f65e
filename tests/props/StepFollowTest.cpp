// The motion helpers of the props: a rotator that steps with physics, and a collider object that keeps with a
// parent it is not a child of.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "props/ColliderFollower.h"
#include "props/StepRotator.h"

namespace {

using namespace engine;

void ExpectSameTurn(const Quat& got, const Quat& want) {
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-4f);
}

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// ---------------------------------------------------------------------------------------------------------
// The physics-step rotator

class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST(StepRotatorTest, AddsItsStepToTheEulerAnglesEveryPhysicsStepWhateverTheFrameRate) {
    struct Case {
        const char* name;
        Vec3 start, step;
        float frameTime;
    };
    for (const Case& c : {Case{"yaw at 30 fps", {0, 0, 0}, {0, 2, 0}, 1.0f / 30},
                          Case{"yaw at 120 fps", {0, 0, 0}, {0, 2, 0}, 1.0f / 120},
                          Case{"from a turn of its own", {0, 30, 0}, {0, 1, 0}, 1.0f / 60},
                          // 150 degrees about x: through the point where a read-back Euler triple flips.
                          Case{"pitch past a right angle", {0, 0, 0}, {3, 0, 0}, 1.0f / 60},
                          Case{"all three axes", {0, 0, 0}, {1, 2, 3}, 1.0f / 60}}) {
        SCOPED_TRACE(c.name);
        WorldOptions o;
        o.fixedFrameTime = c.frameTime;
        World w(std::move(o));
        GameObject& rotor = w.CreateObject("Rotor");
        rotor.transform().SetLocalEulerAngles(c.start);
        rotor.AddComponent<StepRotator>()->eulerStep = c.step;
        auto* counter = rotor.AddComponent<StepCounter>();
        w.RunFrames(static_cast<int>(std::lround(1.0f / c.frameTime)));
        // A second of game time is about fifty physics steps at any frame rate.
        EXPECT_NEAR(counter->steps, 50, 1);
        ExpectSameTurn(rotor.transform().localRotation(),
                       math::FromEuler(c.start + c.step * static_cast<float>(counter->steps)));
    }
}

// ---------------------------------------------------------------------------------------------------------
// The collider follower

// An arm under a frame, and a collider object beside it (not its child) that follows it.
class FollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        arm.transform().SetParent(&frame.transform(), false);
        arm.transform().SetPosition({1, 2, 3});
        arm.transform().SetLocalScale({2, 2, 2});
        box.transform().SetPosition({4, 2, 3});
        box.transform().SetEulerAngles({0, 0, 10});
        follower = box.AddComponent<ColliderFollower>();
        follower->parent = engine::Ref(&arm);
        w.Frame();
    }

    World w;
    GameObject& frame = w.CreateObject("Frame");
    GameObject& arm = w.CreateObject("Arm");
    GameObject& box = w.CreateObject("ArmCollider");
    ColliderFollower* follower = nullptr;
};

TEST_F(FollowerTest, KeepsItsOffsetTurnAndScaleRatioAsTheParentMoves) {
    ExpectNear(box.transform().position(), {4, 2, 3});
    arm.transform().SetPosition({10, 0, 0});
    arm.transform().SetEulerAngles({0, 90, 0});
    arm.transform().SetLocalScale({4, 6, 4});
    w.Frame();
    // Three metres along the arm's +x, which a quarter turn to the right points down -z.
    ExpectNear(box.transform().position(), {10, 0, -3});
    ExpectSameTurn(box.transform().rotation(), math::FromEuler({0, 90, 0}) * math::FromEuler({0, 0, 10}));
    // Half the arm's size, as it was at the start.
    ExpectNear(box.transform().lossyScale(), {2, 3, 2});
    EXPECT_TRUE(box.activeSelf());
}

TEST_F(FollowerTest, SwitchesItsObjectOffWhenTheParentIsInactiveOrGone) {
    struct Case {
        const char* name;
        void (*end)(World&, GameObject& frame, GameObject& arm);
    };
    for (const Case& c : {Case{"parent switched off", [](World&, GameObject&, GameObject& a) { a.SetActive(false); }},
                          Case{"parent's parent switched off",
                               [](World&, GameObject& f, GameObject&) { f.SetActive(false); }},
                          Case{"parent destroyed", [](World& w, GameObject&, GameObject& a) { w.Destroy(&a); }}}) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& f = world.CreateObject("Frame");
        GameObject& a = world.CreateObject("Arm", &f.transform());
        GameObject& b = world.CreateObject("ArmCollider");
        b.AddComponent<ColliderFollower>()->parent = engine::Ref(&a);
        world.Frame();
        EXPECT_TRUE(b.activeSelf());
        c.end(world, f, a);
        world.RunFrames(2);
        EXPECT_FALSE(b.activeSelf());
    }
}

TEST(FollowerWithoutParentTest, SaysSoAndStaysWhereItIs) {
    CaptureLogSink log;
    World w;
    GameObject& box = w.CreateObject("ArmCollider");
    box.transform().SetPosition({1, 2, 3});
    box.AddComponent<ColliderFollower>();
    w.RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PARENT NULL"));
    EXPECT_TRUE(box.activeSelf());
    ExpectNear(box.transform().position(), {1, 2, 3});
}

}  // namespace
