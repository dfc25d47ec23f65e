// A virtual camera's stages: the follow offset (turning with the target's heading or not), the aim that
// puts the look-at target on its screen point with a level horizon, the dead zone, empty targets, and
// the presets the game loads from scene data.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"

using namespace engine;

namespace {

// Checks where a virtual camera ends up and where its target then lands on a portrait screen. The
// fixture builds one player and one camera in a fresh world for each test; a test sets stage
// fields, moves the player and calls world.Frame(), which is when the camera moves. Assertions
// read the camera's transform directly or project the player through ScreenOfPlayer. Two
// parameterised fixtures run one body over a table of views, and the last test takes the stage
// values from scene JSON instead.
class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest() {
        brain.aspect = 9.0f / 16.0f;
        player = &world.CreateObject("Player");
        vcam = world.CreateObject("vcam2").AddComponent<VirtualCamera>();
    }
    // Projects the player's position plus a world-space offset through the camera's current pose,
    // in fractions of the screen. ScreenPoint can come back empty; that is recorded as a failure
    // without stopping the test, and the fallback (-1, -1) lies off the screen, so the caller's
    // own bounds fail too.
    Vec2 ScreenOfPlayer(Vec3 offset = Vec3(0)) {
        auto p = ScreenPoint(vcam->transform().position(), vcam->transform().rotation(),
                             player->transform().position() + offset, vcam->fieldOfView, brain.aspect);
        EXPECT_TRUE(p);
        return p.value_or(Vec2(-1));
    }
    World world;
    // Must stay declared after world: members are initialised in declaration order, and this
    // reference is obtained from the world.
    CameraBrain& brain = CameraBrain::Of(world);
    GameObject* player = nullptr;
    VirtualCamera* vcam = nullptr;
};

TEST_F(VirtualCameraTest, TheFollowOffsetTurnsWithTheTargetsHeadingOnly) {
    vcam->follow = engine::Ref(player);
    vcam->followStage.followOffset = {0, 5, -10};
    player->transform().SetPosition({2, 0, 20});
    world.Frame();
    // With a heading of zero the offset is added as it stands: (2, 0, 20) + (0, 5, -10) = (2, 5,
    // 10).
    EXPECT_TRUE(math::ApproxEqual(vcam->transform().position(), {2, 5, 10}));

    // Turned to face +x and tipped forward: the camera swings behind it but keeps its height.
    player->transform().SetEulerAngles({30, 90, 0});
    // A heading of 90 degrees turns forward from +z to +x, so the offset (0, 5, -10) becomes (-10,
    // 5, 0) and the camera lands on (-8, 5, 20). If the 30 degrees of pitch were applied as well,
    // the height would no longer be 5.
    world.Frame();
    EXPECT_TRUE(math::ApproxEqual(vcam->transform().position(), {-8, 5, 20}, 1e-3f))
        << vcam->transform().position().x;

    vcam->followStage.bindingMode = FollowBinding::WorldSpace;
    world.Frame();
    EXPECT_TRUE(math::ApproxEqual(vcam->transform().position(), {2, 5, 10}));
}

TEST_F(VirtualCameraTest, FollowDampingCatchesUpOverTime) {
    vcam->follow = engine::Ref(player);
    vcam->followStage.followOffset = {0, 0, -10};
    vcam->followStage.damping = 0.2f;
    world.Frame();
    EXPECT_TRUE(math::ApproxEqual(vcam->transform().position(), {0, 0, -10}))
        << "placed at once when enabled";
    player->transform().SetPosition({0, 0, 10});
    world.Frame();
    float z = vcam->transform().position().z;
    // The goal has jumped from z = -10 to z = 0. One damped frame has to cover some of those ten
    // units but less than nine, so a camera that is stuck fails and so does one that snaps.
    EXPECT_GT(z, -10.0f);
    EXPECT_LT(z, -1.0f);
    world.RunFrames(120);
    EXPECT_NEAR(vcam->transform().position().z, 0.0f, 1e-3f);
}

struct AimCase {
    const char* name;
    float screenX, screenY;
    Vec3 trackedOffset;
};

class AimTest : public VirtualCameraTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTest, TheLookAtTargetSitsOnItsScreenPointWithALevelHorizon) {
    const AimCase& c = GetParam();
    vcam->follow = engine::Ref(player);
    vcam->lookAt = engine::Ref(player);
    vcam->fieldOfView = 57;
    vcam->followStage.followOffset = {2.33544f, 1.38586f, -6.7473f};
    vcam->aim.screenX = c.screenX;
    vcam->aim.screenY = c.screenY;
    vcam->aim.trackedObjectOffset = c.trackedOffset;
    player->transform().SetPosition({1, 0, 30});
    world.Frame();
    Vec2 seen = ScreenOfPlayer(c.trackedOffset);
    EXPECT_NEAR(seen.x, c.screenX, 1e-3f);
    EXPECT_NEAR(seen.y, c.screenY, 1e-3f);
    // right() stays horizontal at any yaw and pitch, so a y part other than zero can only come
    // from roll.
    EXPECT_NEAR(vcam->transform().right().y, 0.0f, 1e-4f) << "no roll";
}

INSTANTIATE_TEST_SUITE_P(Cases, AimTest,
                         ::testing::Values(AimCase{"Centre", 0.5f, 0.5f, {0, 0, 0}},
                                           AimCase{"BossView", 0.33f, 0.5f, {0, 0, 0}},
                                           AimCase{"GunView", 0.03f, 0.5f, {0, 0, 0}},
                                           AimCase{"HighAndRight", 0.8f, 0.2f, {0, 1, 0}},
                                           AimCase{"AheadOfTheTarget", 0.33f, 0.6f, {0, 0, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A margin keeps the look-at target itself in frame when the aimed point ahead of it cannot share the
// screen with it; where both fit, or the screen point itself lies near an edge, the aim is exactly as
// without the margin.
struct MarginCase {
    const char* name;
    float fieldOfView, screenX;
    Vec3 trackedOffset, followOffset;
    bool aimedPointKept;
};

class MarginTest : public VirtualCameraTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(MarginTest, TheTargetStaysInsideTheMargin) {
    const MarginCase& c = GetParam();
    constexpr float kMargin = 0.2f;
    vcam->follow = engine::Ref(player);
    vcam->lookAt = engine::Ref(player);
    vcam->fieldOfView = c.fieldOfView;
    vcam->followStage.followOffset = c.followOffset;
    vcam->aim.screenX = c.screenX;
    vcam->aim.biasX = 0.24f;
    vcam->aim.screenY = 0.55f;
    vcam->aim.trackedObjectOffset = c.trackedOffset;
    vcam->aim.targetMargin = kMargin;
    player->transform().SetPosition({1, 0, 30});
    player->transform().SetEulerAngles({0, 30, 0});
    // Placed at once, then run on: the soft zone pulls the aimed point back every frame.
    for (int frame = 0; frame < 30; ++frame) {
        player->transform().Translate({0, 0, 0.15f});
        world.Frame();
        const Vec2 target = ScreenOfPlayer();
        // A case may ask for a screen point nearer the left edge than the margin. GunViewAtTheEdge
        // wants 0.03, so its lower bound is min(0.2, 0.03) = 0.03; for the other cases it is 0.2.
        // The right bound is 1 - 0.2 = 0.8.
        EXPECT_GE(target.x, std::min(kMargin, c.screenX) - 1e-3f) << "frame " << frame;
        EXPECT_LE(target.x, 1 - kMargin + 1e-3f) << "frame " << frame;
        EXPECT_GE(target.y, kMargin - 1e-3f) << "frame " << frame;
        EXPECT_LE(target.y, 1 - kMargin + 1e-3f) << "frame " << frame;
        EXPECT_NEAR(vcam->transform().right().y, 0.0f, 1e-4f) << "no roll";
    }
    // Unlike in AimTest the player is turned, by 30 degrees, so the offset, given in its own axes,
    // is rotated into world axes before it is added.
    const Vec2 aimed = ScreenOfPlayer(player->transform().TransformDirection(c.trackedOffset));
    if (c.aimedPointKept) {
        EXPECT_NEAR(aimed.x, c.screenX, 1e-3f);
        EXPECT_NEAR(aimed.y, 0.55f, 1e-3f);
    } else {
        EXPECT_GT(aimed.x, c.screenX + 0.1f) << "the point ahead gives way to the runner";
    }
}

// Seen from the BonusView camera, the runner and the point 10 ahead of it lie about 34 degrees
// apart in the ground plane. That is too wide for the point to sit at 0.33 with the runner still
// right of 0.2, so the point has to move right, past 0.43. Where the tracked offset is zero, both
// are the same point and nothing has to give way.
INSTANTIATE_TEST_SUITE_P(
    Views, MarginTest,
    ::testing::Values(MarginCase{"BonusView", 85, 0.33f, {0, 0, 10}, {14.46f, 3.4f, 10.6f}, false},
                      MarginCase{"BossView", 57, 0.33f, {0, 0, 0}, {13, 7, 0}, true},
                      MarginCase{
                          "GunViewAtTheEdge", 57, 0.03f, {0, 0, 0}, {2.33544f, 1.38586f, -6.7473f}, true},
                      MarginCase{"AheadWithinReach", 60, 0.4f, {0, 0, 3}, {0, 6, -9}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualCameraTest, InsideTheDeadZoneTheCameraDoesNotTurn) {
    vcam->lookAt = engine::Ref(player);
    // A zone 0.4 wide around the screen point 0.5 runs from 0.3 to 0.7, which is why the far
    // target is brought back to 0.7 and not to the centre. Only lookAt is set, so the camera turns
    // without leaving its place.
    vcam->aim.deadZoneWidth = 0.4f;
    vcam->aim.deadZoneHeight = 0.4f;
    vcam->transform().SetPosition({0, 0, -10});
    world.Frame();
    Quat settled = vcam->transform().rotation();
    EXPECT_NEAR(ScreenOfPlayer().x, 0.5f, 1e-3f);

    player->transform().SetPosition({0.5f, 0, 0});  // a little to the right, still inside
    world.Frame();
    EXPECT_TRUE(math::ApproxEqual(vcam->transform().rotation(), settled));

    player->transform().SetPosition({6, 0, 0});  // far out: brought back to the zone's edge
    world.Frame();
    EXPECT_NEAR(ScreenOfPlayer().x, 0.7f, 1e-3f);
}

TEST_F(VirtualCameraTest, AimDampingTurnsGradually) {
    vcam->lookAt = engine::Ref(player);
    vcam->aim.horizontalDamping = 0.3f;
    vcam->aim.softZoneWidth = 0.9f;
    vcam->transform().SetPosition({0, 0, -10});
    world.Frame();
    player->transform().SetPosition({1.5f, 0, 0});
    world.Frame();
    float x = ScreenOfPlayer().x;
    EXPECT_GT(x, 0.5f + 1e-3f);
    world.RunFrames(180);
    EXPECT_NEAR(ScreenOfPlayer().x, 0.5f, 1e-3f);
}

TEST_F(VirtualCameraTest, WithoutTargetsTheCameraHoldsItsPlace) {
    vcam->transform().SetPosition({3, 4, 5});
    vcam->transform().SetEulerAngles({10, 20, 0});
    Quat rotation = vcam->transform().rotation();
    world.RunFrames(3);
    EXPECT_EQ(vcam->transform().position(), Vec3(3, 4, 5));
    EXPECT_TRUE(math::ApproxEqual(vcam->transform().rotation(), rotation));

    // A target that is destroyed reads empty: the camera stays where it was.
    vcam->follow = engine::Ref(player);
    vcam->lookAt = engine::Ref(player);
    world.Frame();
    Vec3 last = vcam->transform().position();
    // The destroy takes effect in a later frame, so frames have to run before the reference is
    // tested. From then on `player` points to a freed object and must not be read.
    world.Destroy(player);
    world.RunFrames(2);
    EXPECT_FALSE(vcam->follow);
    EXPECT_EQ(vcam->transform().position(), last);
}

TEST(VirtualCameraSceneTest, StagesAreReadFromSceneData) {
    scenetest::ContentFolder content;
    content.Scene("cams", R"({"objects": [
        {"id": 1, "name": "Player"},
        {"name": "Vcam2", "components": [{"type": "VirtualCamera", "priority": 1, "follow": 1, "lookAt": 1,
            "fieldOfView": 85,
            "aim": {"screenX": 0.33, "biasX": 0.24, "trackedObjectOffset": [0, 0, 10], "deadZoneWidth": 0,
                    "deadZoneHeight": 0, "horizontalDamping": 0.5},
            "followStage": {"followOffset": [14.46, 3.4, 10.6], "bindingMode": "WorldSpace",
                            "damping": 1}}]}]})");
    content.Scene("bad", R"({"objects": [{"name": "V", "components": [
        {"type": "VirtualCamera", "aim": {"screenZ": 1}}]}]})");
    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("cams"), std::nullopt);
    auto* cam = world.Find("Vcam2")->GetComponent<VirtualCamera>();
    EXPECT_EQ(cam->priority, 1);
    EXPECT_EQ(cam->follow.get(), world.Find("Player"));
    EXPECT_EQ(cam->lookAt.get(), world.Find("Player"));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 85);
    EXPECT_FLOAT_EQ(cam->aim.screenX, 0.33f);
    EXPECT_FLOAT_EQ(cam->aim.screenY, 0.5f) << "values not written keep their defaults";
    EXPECT_FLOAT_EQ(cam->aim.biasX, 0.24f);
    EXPECT_EQ(cam->aim.trackedObjectOffset, Vec3(0, 0, 10));
    EXPECT_EQ(cam->followStage.followOffset, Vec3(14.46f, 3.4f, 10.6f));
    EXPECT_EQ(cam->followStage.bindingMode, FollowBinding::WorldSpace);
    CaptureLogSink log;
    // LoadSceneNow returns an empty optional on success and an error otherwise, so this expects
    // the key "screenZ" to be refused.
    EXPECT_TRUE(world.LoadSceneNow("bad"));
}

}  // namespace
