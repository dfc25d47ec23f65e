// The camera brain: the active camera of highest priority is shown, ties go to the priority assigned
// last, switches blend briefly (or cut when the old camera is gone), and the rendering camera follows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/scene/ContentFolder.h"

using namespace engine;

namespace {

class CameraBrainTest : public ::testing::Test {
protected:
    VirtualCamera* Vcam(const std::string& name, int32_t priority, Vec3 position = Vec3(0)) {
        GameObject& obj = world.CreateObject(name);
        obj.transform().SetPosition(position);
        auto* cam = obj.AddComponent<VirtualCamera>();
        cam->priority = priority;
        cams[name] = cam;
        return cam;
    }
    std::string Live() {
        VirtualCamera* live = brain.liveCamera();
        return live ? live->gameObject().name : "none";
    }
    World world;
    CameraBrain& brain = CameraBrain::Of(world);
    std::map<std::string, VirtualCamera*> cams;
};

TEST_F(CameraBrainTest, TheHighestPriorityActiveCameraIsShown) {
    Vcam("vcam1", 1);
    Vcam("vcamLeft", -1);
    Vcam("BossCam", 10);
    world.Frame();
    EXPECT_EQ(Live(), "BossCam");

    cams["BossCam"]->gameObject().SetActive(false);
    world.Frame();
    EXPECT_EQ(Live(), "vcam1");

    cams["vcamLeft"]->priority = 3;
    world.Frame();
    EXPECT_EQ(Live(), "vcamLeft");

    cams["vcamLeft"]->SetEnabled(false);
    cams["vcam1"]->SetEnabled(false);
    world.Frame();
    EXPECT_EQ(Live(), "none");
}

// Each step assigns one camera's priority; after it the camera named is shown.
struct TieStep {
    const char* camera;
    int32_t priority;
    const char* shown;
};

struct TieCase {
    const char* name;
    std::vector<TieStep> steps;
};

class CameraTieTest : public CameraBrainTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(CameraTieTest, OnATieTheCameraAssignedLastWins) {
    Vcam("vcam1", 1);
    Vcam("vcam2", 0);
    for (const TieStep& step : GetParam().steps) {
        cams[step.camera]->priority = step.priority;
        world.Frame();
        EXPECT_EQ(Live(), step.shown) << step.camera << " = " << step.priority;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraTieTest,
    ::testing::Values(
        // The third-person switch: vcam2 driven to 1 every frame ties with vcam1 at its base 1 and wins.
        TieCase{"RaisedToATie", {{"vcam2", 1, "vcam2"}, {"vcam2", 1, "vcam2"}, {"vcam2", 0, "vcam1"}}},
        // Assigning the same value again counts as the latest assignment.
        TieCase{"SameValueAgain", {{"vcam2", 1, "vcam2"}, {"vcam1", 1, "vcam1"}, {"vcam2", 1, "vcam2"}}},
        TieCase{"HigherBeatsLater", {{"vcam2", 3, "vcam2"}, {"vcam1", 2, "vcam2"}, {"vcam1", 3, "vcam1"}}},
        TieCase{"NegativePriorities",
                {{"vcam1", -1, "vcam2"}, {"vcam2", -1, "vcam2"}, {"vcam1", -1, "vcam1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraSceneTest, APriorityFromSceneDataCountsAsAssignedAtLoad) {
    scenetest::ContentFolder content;
    content.Scene("cams", R"({"objects": [
        {"name": "Vcam1", "components": [{"type": "VirtualCamera", "priority": 1}]},
        {"name": "Vcam2", "components": [{"type": "VirtualCamera", "priority": 1}]}]})");
    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("cams"), std::nullopt);
    world.Frame();
    EXPECT_EQ(CameraBrain::Of(world).liveCamera()->gameObject().name, "Vcam2");
    // Code that assigns after the load wins the tie.
    world.Find("Vcam1")->GetComponent<VirtualCamera>()->priority = 1;
    world.Frame();
    EXPECT_EQ(CameraBrain::Of(world).liveCamera()->gameObject().name, "Vcam1");
}

TEST_F(CameraBrainTest, ASwitchBlendsOverTheBlendTimeEvenWhileTheGameIsFrozen) {
    brain.blendTime = 0.5f;
    Vcam("a", 5, Vec3(0, 0, 0))->fieldOfView = 40;
    Vcam("b", 1, Vec3(10, 0, 0))->fieldOfView = 80;
    world.Frame();
    EXPECT_EQ(brain.pose().position, Vec3(0, 0, 0)) << "the first camera of a run is cut to";
    EXPECT_FALSE(brain.isBlending());

    world.time().timeScale = 0;
    cams["b"]->priority = 9;
    world.RunFrames(15);  // a quarter of a second
    EXPECT_TRUE(brain.isBlending());
    EXPECT_EQ(Live(), "b");
    EXPECT_GT(brain.pose().position.x, 0.5f);
    EXPECT_LT(brain.pose().position.x, 9.5f);
    EXPECT_GT(brain.pose().fieldOfView, 40.0f);
    EXPECT_LT(brain.pose().fieldOfView, 80.0f);

    world.RunFrames(16);
    EXPECT_FALSE(brain.isBlending());
    EXPECT_EQ(brain.pose().position, Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(brain.pose().fieldOfView, 80);
}

TEST_F(CameraBrainTest, ASwitchAwayFromACameraThatNoLongerExistsCuts) {
    Vcam("old", 5, Vec3(0, 0, 0));
    world.Frame();
    world.Destroy(&cams["old"]->gameObject());
    world.Frame();
    Vcam("fresh", 1, Vec3(0, 5, 0));
    world.Frame();
    EXPECT_FALSE(brain.isBlending());
    EXPECT_EQ(brain.pose().position, Vec3(0, 5, 0));
}

TEST_F(CameraBrainTest, NoBlendTimeCuts) {
    brain.blendTime = 0;
    Vcam("a", 5, Vec3(0, 0, 0));
    Vcam("b", 1, Vec3(3, 0, 0));
    world.Frame();
    cams["b"]->priority = 6;
    world.Frame();
    EXPECT_EQ(brain.pose().position, Vec3(3, 0, 0));
}

TEST_F(CameraBrainTest, TheRenderingCameraFollowsTheLiveCameraAndStaysPutWithoutOne) {
    GameObject& main = world.CreateObject("Main Camera");
    main.tag = "MainCamera";
    auto* camera = main.AddComponent<Camera>();
    // A second rendering camera without the tag is not the main one.
    world.CreateObject("ShopCam").AddComponent<Camera>();
    EXPECT_EQ(brain.mainCamera(), camera);

    brain.blendTime = 0;
    VirtualCamera* vcam = Vcam("vcam1", 1, Vec3(1, 2, 3));
    vcam->fieldOfView = 57;
    world.Frame();
    EXPECT_EQ(main.transform().position(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 57);

    vcam->gameObject().SetActive(false);
    main.transform().SetPosition(Vec3(0, 9, 0));  // the game's own follow camera moves it now
    world.Frame();
    EXPECT_EQ(Live(), "none");
    EXPECT_EQ(brain.pose().position, Vec3(0, 9, 0));
    EXPECT_EQ(main.transform().position(), Vec3(0, 9, 0));
}

}  // namespace

namespace {

// A camera behind a runner, a crate between them and one beside the line: the crate in the way fades at
// once, the other stays, the runner's own shapes never fade, and the crate comes back once out of the way.
TEST_F(CameraBrainTest, ShapesBetweenTheCameraAndTheRunnerFadeAndComeBack) {
    VirtualCamera* cam = Vcam("vcam1", 1, Vec3(0, 2, -10));
    GameObject& runner = world.CreateObject("Runner");
    GameObject& body = world.CreateObject("Body", &runner.transform());
    auto* bodyShape = body.AddComponent<MeshRenderer>();
    runner.transform().SetPosition({0, 1, 0});
    cam->lookAt = Ref<GameObject>(&runner);
    GameObject& inWay = world.CreateObject("Gate");
    inWay.transform().SetPosition({0, 1.5f, -5});
    inWay.transform().SetLocalScale({3, 3, 0.2f});
    auto* gate = inWay.AddComponent<MeshRenderer>();
    GameObject& aside = world.CreateObject("Tree");
    aside.transform().SetPosition({6, 1, -5});
    auto* tree = aside.AddComponent<MeshRenderer>();
    brain.KeepInSight(runner);
    brain.occluderReturn = 0.5f;
    world.Frame();
    EXPECT_FLOAT_EQ(gate->occlusionFade, brain.occluderFade);
    EXPECT_FLOAT_EQ(tree->occlusionFade, 1.0f);
    EXPECT_FLOAT_EQ(bodyShape->occlusionFade, 1.0f);

    inWay.transform().SetPosition({6, 1.5f, -20});
    world.Frame();
    EXPECT_GT(gate->occlusionFade, brain.occluderFade);
    EXPECT_LT(gate->occlusionFade, 1.0f) << "it comes back gradually";
    for (int i = 0; i < 60; ++i) world.Frame();
    EXPECT_FLOAT_EQ(gate->occlusionFade, 1.0f);
}

// On a screen narrower than the layout's the lens widens to show the same width; wider screens keep it.
TEST(LensWidth, NarrowScreensSeeTheLayoutsWidth) {
    const float tall = 9.0f / 19.5f;
    const float fov = FieldOfViewFor(57, tall);
    EXPECT_NEAR(std::tan(glm::radians(fov) / 2) * tall, std::tan(glm::radians(57.0f) / 2) * kLayoutAspect, 1e-4f);
    EXPECT_FLOAT_EQ(FieldOfViewFor(57, kLayoutAspect), 57.0f);
    EXPECT_FLOAT_EQ(FieldOfViewFor(57, 3.0f / 4.0f), 57.0f);
}

}  // namespace
