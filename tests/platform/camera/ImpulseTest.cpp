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
#include "platform/scene/Reflection.h"

using namespace engine;

namespace {

class ImpulseTest : public ::testing::Test {
protected:
    ImpulseTest() {
        GameObject& camObj = world.CreateObject("vcam1");
        camObj.transform().SetPosition({0, 3, -8});
        vcam = camObj.AddComponent<VirtualCamera>();
        listener = camObj.AddComponent<ImpulseListener>();
        source = world.CreateObject("AnimEventTriggers").AddComponent<ImpulseSource>();
        world.Frame();
    }
    // The largest distance of the shown view from the camera's own place over `frames` frames.
    float LargestShake(int frames) {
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
    EXPECT_EQ(CallOperationOnObject(source->gameObject(), "GenerateImpulse", {}), 1);
    float shake = LargestShake(30);
    EXPECT_GT(shake, 0.3f);
    EXPECT_LE(shake, 1.0f + 1e-4f) << "never beyond the impulse's size";
    EXPECT_EQ(vcam->transform().position(), Vec3(0, 3, -8)) << "the camera's own place is left alone";

    world.RunFrames(30);  // attack + sustain + decay = 0.55 s
    EXPECT_EQ(ImpulseManager::Of(world).activeCount(), 0u);
    EXPECT_EQ(brain.pose().position, Vec3(0, 3, -8));
}

TEST_F(ImpulseTest, ForceAndGainScaleTheShake) {
    source->GenerateImpulseWithForce(2);
    float strong = LargestShake(40);
    listener->gain = 0.25f;
    source->GenerateImpulseWithForce(2);
    float weak = LargestShake(40);
    EXPECT_NEAR(weak, strong * 0.25f, strong * 0.02f);
}

TEST_F(ImpulseTest, CamerasThatDoNotListenOrAreTooFarKeepStill) {
    listener->SetEnabled(false);
    source->GenerateImpulse();
    EXPECT_EQ(LargestShake(40), 0.0f);

    listener->SetEnabled(true);
    source->impactRadius = 1;
    source->dissipationDistance = 5;
    source->transform().SetPosition({0, 0, 100});
    source->GenerateImpulse();
    EXPECT_EQ(LargestShake(20), 0.0f);
}

TEST_F(ImpulseTest, APausedGameHoldsTheShake) {
    source->GenerateImpulse();
    world.RunFrames(5);
    world.time().timeScale = 0;
    Vec3 held = brain.pose().position;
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
    outline->SetEnabled(true);
    body.SetActive(false);
    EXPECT_FALSE(outline->visible());
}

}  // namespace
