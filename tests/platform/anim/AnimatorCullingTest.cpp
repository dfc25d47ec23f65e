// Culled rigs: a rig set to CullUpdateTransforms is posed while it lies in (or near) the camera's view and
// left as it is outside it, while its state, time and events go on; one that comes into view shows the
// same pose as a rig that was posed all along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

using namespace engine;

namespace {

class CullProbe : public Component {
public:
    int ticks = 0;
    void Tock() { ++ticks; }
};
GOBBLE_REGISTER(CullProbe) {
    type.Op("Tock", &CullProbe::Tock);
}
GOBBLE_REGISTER_AT_LOAD(CullProbe);

// Spin rises from 0 to 1 over the clip's second and starts again; an event fires half way.
constexpr const char* kBob = R"({"states": [{"name": "Bob", "clip": {"name": "Bob", "length": 1, "loop": true,
    "events": [{"time": 0.5, "op": "Tock"}],
    "curves": [{"path": "Spin", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]}}]})";

struct Rig {
    GameObject* root = nullptr;
    Transform* spin = nullptr;
    Animator* animator = nullptr;
    CullProbe* probe = nullptr;
};

class AnimatorCullingTest : public ::testing::Test {
protected:
    static WorldOptions Options() {
        WorldOptions o;
        o.maxFrameTime = 1;
        return o;
    }

    Rig MakeRig(const std::string& name, Vec3 at, Animator::CullingMode mode) {
        Rig rig;
        rig.root = &world.CreateObject(name);
        rig.root->transform().SetPosition(at);
        rig.spin = &world.CreateObject("Spin", &rig.root->transform()).transform();
        rig.probe = rig.root->AddComponent<CullProbe>();
        rig.animator = rig.root->AddComponent<Animator>();
        rig.animator->cullingMode = mode;
        std::string error;
        auto graph = AnimatorController::FromJson(Json::parse(kBob), error);
        EXPECT_TRUE(graph) << error;
        rig.animator->SetController(graph);
        return rig;
    }

    // The rendering camera at the origin, looking along +z (60° up and down, a phone's portrait screen).
    void MakeCamera() {
        GameObject& eye = world.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.AddComponent<Camera>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.125f);
    }

    World world{Options()};
};

struct CullCase {
    const char* name;
    bool camera;
    Vec3 at;
    Animator::CullingMode mode;
    bool posed;
};

class CullCaseTest : public AnimatorCullingTest, public ::testing::WithParamInterface<CullCase> {};

// Each rig is set beside a twin that always animates: a posed rig matches it, a culled one stays behind,
// and both keep their time and events.
TEST_P(CullCaseTest, PosedOnlyWhereTheCameraCanSeeIt) {
    const CullCase& c = GetParam();
    if (c.camera) MakeCamera();
    Rig rig = MakeRig("Rig", c.at, c.mode);
    Rig twin = MakeRig("Twin", c.at, Animator::CullingMode::AlwaysAnimate);
    Frames(11);
    const float y = rig.spin->localPosition().y;
    const float expected = twin.spin->localPosition().y;
    ASSERT_GT(expected, 0.0f);
    if (c.posed) {
        EXPECT_EQ(y, expected);
    } else {
        EXPECT_LT(y, expected);
    }
    EXPECT_EQ(rig.animator->normalizedTime(), twin.animator->normalizedTime());
    EXPECT_EQ(rig.probe->ticks, twin.probe->ticks);
    EXPECT_GT(rig.probe->ticks, 0);
}

using Mode = Animator::CullingMode;
INSTANTIATE_TEST_SUITE_P(
    Cases, CullCaseTest,
    ::testing::Values(CullCase{"Ahead", true, {0, 0, 10}, Mode::CullUpdateTransforms, true},
                      // Off the screen's side but near it: the view is taken wider than the screen.
                      CullCase{"JustOffTheSide", true, {5, 0, 10}, Mode::CullUpdateTransforms, true},
                      CullCase{"Behind", true, {0, 0, -10}, Mode::CullUpdateTransforms, false},
                      CullCase{"FarToTheSide", true, {40, 0, 10}, Mode::CullUpdateTransforms, false},
                      CullCase{"FarAbove", true, {0, 40, 10}, Mode::CullUpdateTransforms, false},
                      CullCase{"BehindButAlwaysAnimated", true, {0, 0, -10}, Mode::AlwaysAnimate, true},
                      CullCase{"NoCamera", false, {0, 0, -10}, Mode::CullUpdateTransforms, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A culled rig moved into view is posed from that frame on exactly as its always-animated twin; moved
// out again, it is left where it was.
TEST_F(AnimatorCullingTest, ARigMovedIntoViewShowsThePoseOfOnePosedAllAlong) {
    MakeCamera();
    Rig rig = MakeRig("Rig", {0, 0, -10}, Mode::CullUpdateTransforms);
    Rig twin = MakeRig("Twin", {0, 0, -10}, Mode::AlwaysAnimate);
    Frames(5);
    ASSERT_NE(rig.spin->localPosition().y, twin.spin->localPosition().y);

    rig.root->transform().SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_EQ(rig.spin->localPosition(), twin.spin->localPosition());
    Frames(2);
    EXPECT_EQ(rig.spin->localPosition(), twin.spin->localPosition());

    rig.root->transform().SetPosition({0, 0, -10});
    Frames(1);
    const Vec3 left = rig.spin->localPosition();
    Frames(2);
    EXPECT_EQ(rig.spin->localPosition(), left);
    EXPECT_NE(rig.spin->localPosition(), twin.spin->localPosition());
}

// The rig's whole parent chain counts: a culled rig under a parent that moves it into view is posed.
TEST_F(AnimatorCullingTest, AParentMovingTheRigIntoViewCounts) {
    MakeCamera();
    GameObject& carrier = world.CreateObject("Carrier");
    carrier.transform().SetPosition({0, 0, -20});
    Rig rig = MakeRig("Rig", {0, 0, -20}, Mode::CullUpdateTransforms);
    rig.root->transform().SetParent(&carrier.transform());
    Rig twin = MakeRig("Twin", {0, 0, -20}, Mode::AlwaysAnimate);
    Frames(5);
    ASSERT_NE(rig.spin->localPosition().y, twin.spin->localPosition().y);

    carrier.transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(rig.spin->localPosition(), twin.spin->localPosition());
}

}  // namespace
