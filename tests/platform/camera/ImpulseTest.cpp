// Camera shakes: an impulse moves the view of a listening camera for the impulse's length and then lets
// it rest; cameras that do not listen, or stand too far away, keep still; a paused game holds the shake.
// And the outline highlight switched on and off.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseListener.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/Outline.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"

using namespace engine;

namespace {

// Fires impulses from a source object and measures how far the brain's shown pose strays from the
// camera's own transform, which tells the shake apart from the camera's placement. The fixture
// sets up one listening virtual camera and one source, and measuring also runs the world forward,
// so each measurement uses up part of an impulse's life. The last two tests build their own
// worlds, one for the outline's visibility and one to read these components from scene data.
class ImpulseTest : public ::testing::Test {
protected:
    ImpulseTest() {
        GameObject& camObj = world.CreateObject("vcam1");
        camObj.transform().SetPosition({0, 3, -8});
        vcam = camObj.AddComponent<VirtualCamera>();
        listener = camObj.AddComponent<ImpulseListener>();
        source = world.CreateObject("AnimEventTriggers").AddComponent<ImpulseSource>();
        // Makes the camera live before anything is measured, so that the first cut to it is not
        // part of a shake.
        world.Frame();
    }
    // The largest distance of the shown view from the camera's own place over `frames` frames.
    float LargestShake(int frames) {
        // Stays at exactly 0 if no frame moves the view, which the tests for still cameras rely
        // on.
        float largest = 0;
        for (int i = 0; i < frames; ++i) {
            world.Frame();
            largest = std::max(largest, glm::length(brain.pose().position - vcam->transform().position()));
        }
        return largest;
    }

    World world;
    CameraBrain& brain = CameraBrain::Of(world);
    VirtualCamera* vcam = nullptr;
    ImpulseListener* listener = nullptr;
    ImpulseSource* source = nullptr;
};

TEST_F(ImpulseTest, AnImpulseShakesTheListeningCameraThenLetsItRest) {
    // This impulse is fired by operation name through reflection; the other tests call the
    // source's methods directly.
    EXPECT_EQ(CallOperationOnObject(source->gameObject(), "GenerateImpulse", {}), 1);
    float shake = LargestShake(30);
    EXPECT_GT(shake, 0.3f);
    EXPECT_LE(shake, 1.0f + 1e-4f) << "never beyond the impulse's size";
    EXPECT_EQ(vcam->transform().position(), Vec3(0, 3, -8)) << "the camera's own place is left alone";

    // The first 30 frames are half a second, short of the 0.55 s, so these 30 more are needed
    // before the manager can be empty.
    world.RunFrames(30);  // attack + sustain + decay = 0.55 s
    EXPECT_EQ(ImpulseManager::Of(world).activeCount(), 0u);
    EXPECT_EQ(brain.pose().position, Vec3(0, 3, -8));
}

TEST_F(ImpulseTest, ForceAndGainScaleTheShake) {
    source->GenerateImpulseWithForce(2);
    // 40 frames are about 0.67 s, so this impulse has ended before the next one starts and the two
    // never add up.
    float strong = LargestShake(40);
    listener->gain = 0.25f;
    source->GenerateImpulseWithForce(2);
    float weak = LargestShake(40);
    // The margin is two percent of the strong shake: if that were 2, the weak one would have to
    // lie within 0.04 of 0.5.
    EXPECT_NEAR(weak, strong * 0.25f, strong * 0.02f);
}

TEST_F(ImpulseTest, CamerasThatDoNotListenOrAreTooFarKeepStill) {
    listener->SetEnabled(false);
    source->GenerateImpulse();
    EXPECT_EQ(LargestShake(40), 0.0f);

    // Listening again, so that distance is the only reason left for the view to keep still.
    listener->SetEnabled(true);
    source->impactRadius = 1;
    source->dissipationDistance = 5;
    // The camera stands at z = -8, about 108 away, while radius and dissipation distance together
    // come to 6. The source is moved before it fires.
    source->transform().SetPosition({0, 0, 100});
    source->GenerateImpulse();
    EXPECT_EQ(LargestShake(20), 0.0f);
}

TEST_F(ImpulseTest, APausedGameHoldsTheShake) {
    source->GenerateImpulse();
    // Five frames are under 0.1 s, so the impulse is still running when time stops.
    world.RunFrames(5);
    world.time().timeScale = 0;
    Vec3 held = brain.pose().position;
    // A full second of frames would outlast the impulse if it ran on unscaled time, as a camera
    // blend does.
    world.RunFrames(60);
    EXPECT_EQ(brain.pose().position, held);
    EXPECT_EQ(ImpulseManager::Of(world).activeCount(), 1u);
}

TEST(OutlineTest, TheHighlightShowsWhileTheComponentIsOnAndItsObjectActive) {
    World world;
    GameObject& body = world.CreateObject("Player");
    auto* outline = body.AddComponent<Outline>();
    EXPECT_TRUE(outline->visible());
    outline->SetEnabled(false);
    EXPECT_FALSE(outline->visible());
    // Switched back on first, so that only the inactive object can hide the outline below.
    outline->SetEnabled(true);
    body.SetActive(false);
    EXPECT_FALSE(outline->visible());
}

TEST(CameraPartsSceneTest, RenderingCameraShakeAndOutlineAreReadFromSceneData) {
    scenetest::ContentFolder content;
    content.Scene("parts", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClip": 0.1, "farClip": 500,
             "backgroundColor": "#000000"},
            {"type": "ImpulseListener", "gain": 0.5}]},
        {"name": "Shaker", "components": [{"type": "ImpulseSource", "defaultVelocity": [0, 0, 2],
            "amplitudeGain": 3, "frequency": 20, "attackTime": 0.1, "sustainTime": 0, "decayTime": 0.5,
            "impactRadius": 5, "dissipationDistance": 50}]},
        {"name": "Player", "components": [{"type": "Outline", "enabled": false, "color": "#FFD700",
            "width": 0.05}]}]})");
    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("parts"), std::nullopt);
    auto* camera = world.Find("Main Camera")->GetComponent<Camera>();
    EXPECT_EQ(CameraBrain::Of(world).mainCamera(), camera);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50);
    EXPECT_FLOAT_EQ(camera->farClip, 500);
    EXPECT_FLOAT_EQ(world.Find("Main Camera")->GetComponent<ImpulseListener>()->gain, 0.5f);
    auto* shaker = world.Find("Shaker")->GetComponent<ImpulseSource>();
    EXPECT_EQ(shaker->defaultVelocity, Vec3(0, 0, 2));
    EXPECT_FLOAT_EQ(shaker->decayTime, 0.5f);
    EXPECT_FLOAT_EQ(shaker->dissipationDistance, 50);
    auto* outline = world.Find("Player")->GetComponent<Outline>();
    EXPECT_FALSE(outline->visible());
    // FF, D7 and 00 in the scene's colour are 255, 215 and 0.
    EXPECT_EQ(outline->color, Color::FromRgb8(255, 215, 0));

    // With no virtual camera the rendering camera's own view shakes too.
    world.Frame();
    shaker->GenerateImpulse();
    // Six frames are 0.1 s, the attack time in the data, so the view is measured about where the
    // attack ends.
    world.RunFrames(6);
    // The shake is in the brain's pose but not in the camera's transform; were it written back
    // there, this difference would vanish.
    EXPECT_GT(glm::length(CameraBrain::Of(world).pose().position - camera->transform().position()), 0.1f);
}

}  // namespace
