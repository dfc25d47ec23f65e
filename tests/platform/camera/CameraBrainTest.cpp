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

// Drives a real World frame by frame and reads back which virtual camera its CameraBrain has live
// and what pose it gives. The fixture places cameras and keeps them by name, so a test can change
// a priority, switch a camera off or destroy it between frames. The choice of camera is judged
// after a world.Frame() that follows the change. The tie cases run the same fixture from a table,
// while the scene data case builds its own world so that its first priorities come from loading.
class CameraBrainTest : public ::testing::Test {
protected:
    // The priority is assigned here, so the order of Vcam calls is also the order of assignment
    // that decides ties. The map keeps a plain pointer for later steps; a name used twice would
    // replace the earlier entry while both objects stay in the world.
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
    // Must stay above brain, whose initialiser uses it, since members are built in the order they
    // are declared.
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

    // With 10 out of the running, 1 beats -1.
    cams["BossCam"]->gameObject().SetActive(false);
    world.Frame();
    EXPECT_EQ(Live(), "vcam1");

    cams["vcamLeft"]->priority = 3;
    world.Frame();
    EXPECT_EQ(Live(), "vcamLeft");

    // This time the components go off while their objects stay active. BossCam's object is still
    // inactive, so no camera is left to choose.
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
    // The two start apart, 1 against 0, so a tie can only come from a step.
    Vcam("vcam1", 1);
    Vcam("vcam2", 0);
    for (const TieStep& step : GetParam().steps) {
        // A step must name one of the two cameras above: operator[] would add a null pointer for
        // an unknown name.
        cams[step.camera]->priority = step.priority;
        world.Frame();
        EXPECT_EQ(Live(), step.shown) << step.camera << " = " << step.priority;
    }
}

// In HigherBeatsLater, vcam2 at 3 beats vcam1 at 1, vcam1 raised to 2 is later but still lower,
// and vcam1 at 3 ties and wins as the later one. In NegativePriorities, vcam1 at -1 first falls
// below vcam2 at 0.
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
    // Both cameras have priority 1 in the data, so the second in the list wins as the one assigned
    // later.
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
    // This frame makes "a" live, which gives the later switch a pose to blend from.
    world.Frame();
    EXPECT_EQ(brain.pose().position, Vec3(0, 0, 0)) << "the first camera of a run is cut to";
    EXPECT_FALSE(brain.isBlending());

    // With the time scale at 0 the blend can only advance on time that ignores the scale.
    world.time().timeScale = 0;
    cams["b"]->priority = 9;
    world.RunFrames(15);  // a quarter of a second
    EXPECT_TRUE(brain.isBlending());
    EXPECT_EQ(Live(), "b");
    // The bounds only ask for a pose clearly between the two cameras, so the shape of the blend
    // curve is left open.
    EXPECT_GT(brain.pose().position.x, 0.5f);
    EXPECT_LT(brain.pose().position.x, 9.5f);
    EXPECT_GT(brain.pose().fieldOfView, 40.0f);
    EXPECT_LT(brain.pose().fieldOfView, 80.0f);

    // 15 + 16 = 31 frames is just over half a second, one frame past the blend time.
    world.RunFrames(16);
    EXPECT_FALSE(brain.isBlending());
    EXPECT_EQ(brain.pose().position, Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(brain.pose().fieldOfView, 80);
}

TEST_F(CameraBrainTest, ASwitchAwayFromACameraThatNoLongerExistsCuts) {
    Vcam("old", 5, Vec3(0, 0, 0));
    world.Frame();
    world.Destroy(&cams["old"]->gameObject());
    // Lets the brain run a frame with the old camera gone before the new one appears.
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
    // Asked before any frame has run, so finding the main camera must not depend on one.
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
    // Without a live camera the brain's pose is read from the rendering camera. If the brain went
    // on writing its last pose, the object would jump back to (1, 2, 3).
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

// The fade skips whole groups far from the line to the runner by a sphere round what is drawn below
// each object, made once and kept until something below changes. Each case builds a level group whose
// shapes stand clear of the line, plays a frame (the spheres are made), then changes the group so that a
// shape stands in the way: the next frame fades it.
struct OccluderChange {
    const char* name;
    // Changes the level (made by Build) so that the shape it returns stands between camera and runner.
    MeshRenderer* (*change)(World& world, GameObject& content);
};

class OccluderChangeTest : public CameraBrainTest, public ::testing::WithParamInterface<OccluderChange> {
protected:
    // Groups whose spheres stay clear of the line from the camera (0, 2, -10) to the runner (0, 1, 0):
    // Level/Content, thirty crates from x = 30 on (enough for the walk to index them); Side, an empty
    // marker on the line and a small crate 3 m beside it; Pivot, on the line, whose arm stands 3 m off it;
    // and Row, thirty crates from 3 m beside the line on, whose sphere does reach it (the walk looks
    // into it, and so indexes it, from the first frame).
    GameObject& Build() {
        VirtualCamera* cam = Vcam("vcam1", 1, Vec3(0, 2, -10));
        GameObject& runner = world.CreateObject("Runner");
        world.CreateObject("Body", &runner.transform()).AddComponent<MeshRenderer>();
        runner.transform().SetPosition({0, 1, 0});
        cam->lookAt = Ref<GameObject>(&runner);
        brain.KeepInSight(runner);
        GameObject& level = world.CreateObject("Level");
        level.transform().SetPosition({40, 1, -5});
        GameObject& content = world.CreateObject("Content", &level.transform());
        for (int i = 0; i < 30; ++i) {
            GameObject& crate = world.CreateObject("Crate" + std::to_string(i), &content.transform());
            crate.transform().SetLocalPosition({static_cast<float>(i) - 10, 0, 0});
            crate.AddComponent<MeshRenderer>();
        }
        GameObject& side = world.CreateObject("Side");
        side.transform().SetPosition({3, 1.5f, -5});
        world.CreateObject("Marker", &side.transform()).transform().SetLocalPosition({-3, 0, 0});
        GameObject& small = world.CreateObject("Small", &side.transform());
        small.transform().SetLocalScale(Vec3(0.5f));
        small.AddComponent<MeshRenderer>();
        GameObject& pivot = world.CreateObject("Pivot");
        pivot.transform().SetLocalPosition({0, 1.5f, -5});
        GameObject& arm = world.CreateObject("Arm", &pivot.transform());
        arm.transform().SetLocalPosition({3, 0, 0});
        arm.AddComponent<MeshRenderer>();
        GameObject& row = world.CreateObject("Row");
        row.transform().SetPosition({0, 1, -5});
        for (int i = 0; i < 30; ++i) {
            GameObject& crate = world.CreateObject("RowCrate" + std::to_string(i), &row.transform());
            crate.transform().SetLocalPosition({3.0f + static_cast<float>(i), 0, 0});
            crate.AddComponent<MeshRenderer>();
        }
        return content;
    }
};

TEST_P(OccluderChangeTest, AShapeThatComesIntoTheWayFades) {
    GameObject& content = Build();
    world.Frame();
    for (const char* group : {"Level", "Side", "Pivot", "Row"}) {
        for (MeshRenderer* m : world.Find(group)->GetComponentsInChildren<MeshRenderer>())
            ASSERT_FLOAT_EQ(m->occlusionFade, 1.0f) << m->gameObject().name << " is not in the way yet";
    }
    MeshRenderer* inWay = GetParam().change(world, content);
    ASSERT_NE(inWay, nullptr);
    world.Frame();
    EXPECT_FLOAT_EQ(inWay->occlusionFade, brain.occluderFade) << inWay->gameObject().name;
}

MeshRenderer* ShapeOf(World& world, const char* name) {
    return world.Find(name)->GetComponent<MeshRenderer>();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OccluderChangeTest,
    ::testing::Values(
        OccluderChange{"AFarShapeMovesIn",
                       [](World& world, GameObject&) {
                           world.Find("Crate7")->transform().SetLocalPosition({-40, 0.5f, 0});
                           return ShapeOf(world, "Crate7");
                       }},
        OccluderChange{"ACrateOfAnIndexedRowMovesIn",
                       [](World& world, GameObject&) {
                           world.Find("RowCrate7")->transform().SetLocalPosition({0, 0.5f, 0});
                           return ShapeOf(world, "RowCrate7");
                       }},
        OccluderChange{"TheWholeGroupMovesOver",
                       [](World& world, GameObject& content) {
                           content.transform().SetLocalPosition({-30, 0.5f, 0});
                           return ShapeOf(world, "Crate0");
                       }},
        OccluderChange{"AShapeIsMadeInTheWay",
                       [](World& world, GameObject& content) {
                           GameObject& made = world.CreateObject("Made", &content.transform());
                           made.transform().SetLocalPosition({-40, 0.5f, 0});
                           return made.AddComponent<MeshRenderer>();
                       }},
        OccluderChange{"AShapeIsAddedToAnObjectInTheWay",
                       [](World& world, GameObject&) {
                           return world.Find("Marker")->AddComponent<MeshRenderer>();
                       }},
        OccluderChange{"AShapeGrowsIntoTheWay",
                       [](World& world, GameObject&) {
                           world.Find("Small")->transform().SetLocalScale(Vec3(6));
                           return ShapeOf(world, "Small");
                       }},
        OccluderChange{"ATurnedPivotSwingsItsArmIn",
                       [](World& world, GameObject&) {
                           world.Find("Pivot")->transform().SetLocalRotation(
                               glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
                           return ShapeOf(world, "Arm");
                       }},
        OccluderChange{"AShapeIsMovedUnderAnObjectInTheWay",
                       [](World& world, GameObject&) {
                           Transform& crate = world.Find("Crate3")->transform();
                           crate.SetParent(&world.Find("Marker")->transform(), false);
                           crate.SetLocalPosition({0, 0, 0});
                           return ShapeOf(world, "Crate3");
                       }}),
    [](const ::testing::TestParamInfo<OccluderChange>& info) { return std::string(info.param.name); });

// On a screen narrower than the layout's the lens widens to show the same width; wider screens keep it.
TEST(LensWidth, NarrowScreensSeeTheLayoutsWidth) {
    const float tall = 9.0f / 19.5f;
    const float fov = FieldOfViewFor(57, tall);
    EXPECT_NEAR(std::tan(glm::radians(fov) / 2) * tall, std::tan(glm::radians(57.0f) / 2) * kLayoutAspect, 1e-4f);
    EXPECT_FLOAT_EQ(FieldOfViewFor(57, kLayoutAspect), 57.0f);
    EXPECT_FLOAT_EQ(FieldOfViewFor(57, 3.0f / 4.0f), 57.0f);
}

}  // namespace
