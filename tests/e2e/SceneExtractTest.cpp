// What the scene extraction hands the renderer for the characters' looks. Blob shadows: a soft disc on the
// ground under each object that asks for one, growing with the object's scale, shrinking and fading as it
// rises, and none for an object that is switched off, too high, down a hole or far down the track. The
// contour: a dark line around every shape of a character, which gives way to the outline glow. The sun:
// in the game scene it falls on the side of the runner the camera sees, in the menu's close-up of its face
// as in the run behind it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "flow/ScoreUI.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Outline.h"
#include "platform/core/World.h"
#include "platform/fx/BlobShadow.h"
#include "platform/fx/Contour.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/sdl/SceneExtract.h"

using namespace engine;

namespace {

struct ShadowCase {
    const char* name;
    Vec3 position;
    float scale;
    bool active;
    // Expected: whether a disc shows, its radius and its darkness.
    bool shows;
    float radius;
    float darkness;
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << c.name;
}

class BlobShadowExtract : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(BlobShadowExtract, DiscUnderTheObject) {
    const ShadowCase& c = GetParam();
    World world;
    GameObject& cam = world.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 6, -10});
    cam.AddComponent<Camera>();
    GameObject& holder = world.CreateObject("Holder");
    holder.transform().SetLocalScale(Vec3(c.scale));
    GameObject& obj = world.CreateObject("Apple");
    obj.transform().SetParent(&holder.transform(), false);
    obj.transform().SetPosition(c.position);
    auto* shadow = obj.AddComponent<BlobShadow>();
    shadow->radius = 0.5f;
    shadow->darkness = 0.4f;
    shadow->fadeHeight = 6;
    obj.SetActive(c.active);
    world.Frame();

    RenderView view;
    ExtractScene(world, view);
    std::vector<const RenderInstance*> discs;
    for (const RenderInstance& i : view.instances) {
        if (i.shape == PrimitiveMesh::Disc) discs.push_back(&i);
    }
    if (!c.shows) {
        EXPECT_TRUE(discs.empty());
        return;
    }
    ASSERT_EQ(discs.size(), 1u);
    const RenderInstance& d = *discs[0];
    const Vec3 at(d.model[3]);
    const Vec3 objectAt = obj.transform().position();
    EXPECT_NEAR(at.x, objectAt.x, 1e-4);
    EXPECT_NEAR(at.z, objectAt.z, 1e-4);
    // On the ground, just above it, whatever the object's height.
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, 0.1f);
    // The unit disc has a diameter of 1.
    EXPECT_NEAR(glm::length(Vec3(d.model[0])) / 2, c.radius, 1e-3);
    EXPECT_NEAR(glm::length(Vec3(d.model[2])) / 2, c.radius, 1e-3);
    EXPECT_NEAR(d.color.a, c.darkness, 1e-3);
    EXPECT_LT(d.color.r + d.color.g + d.color.b, 0.5f) << "a shadow is dark";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlobShadowExtract,
    ::testing::Values(ShadowCase{"OnTheGround", {1, 0, 4}, 1, true, true, 0.5f, 0.4f},
                      // Scaled by its parent, as the growing runner is.
                      ShadowCase{"Grown", {1, 0, 4}, 2, true, true, 1.0f, 0.4f},
                      // Half way to the fade height: three quarters of the radius, half the darkness.
                      ShadowCase{"InTheAir", {1, 3, 4}, 1, true, true, 0.375f, 0.2f},
                      ShadowCase{"TooHigh", {1, 7, 4}, 1, true, false, 0, 0},
                      ShadowCase{"DownAHole", {1, -2, 4}, 1, true, false, 0, 0},
                      ShadowCase{"SwitchedOff", {1, 0, 4}, 1, false, false, 0, 0},
                      ShadowCase{"FarDownTheTrack", {1, 0, 80}, 1, true, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContourExtract, EveryShapeOfTheCharacterIsOutlinedUntilTheGlowTakesOver) {
    World world;
    GameObject& runner = world.CreateObject("Runner");
    auto* contour = runner.AddComponent<Contour>();
    contour->color = Color{0.1f, 0.1f, 0.2f, 1};
    contour->pixels = 2;
    auto* glow = runner.AddComponent<Outline>();
    glow->color = Color{1, 0.9f, 0.2f, 1};
    glow->width = 4;
    glow->SetEnabled(false);
    for (const char* part : {"Body", "Head"}) {
        GameObject& p = world.CreateObject(part);
        p.transform().SetParent(&runner.transform(), false);
        p.AddComponent<MeshRenderer>();
    }
    GameObject& prop = world.CreateObject("Prop");
    prop.AddComponent<MeshRenderer>();
    world.Frame();

    auto outlined = [&](Color expected, float pixels) {
        RenderView view;
        ExtractScene(world, view);
        int count = 0;
        for (const RenderInstance& i : view.instances) {
            if (!i.outline) continue;
            ++count;
            EXPECT_EQ(i.outlineColor, expected);
            EXPECT_EQ(i.outlinePixels, pixels);
        }
        return count;
    };
    EXPECT_EQ(outlined(contour->color, 2), 2) << "the body and the head, not the prop";
    glow->SetEnabled(true);
    EXPECT_EQ(outlined(glow->color, 4), 2);
    glow->SetEnabled(false);
    contour->SetEnabled(false);
    EXPECT_EQ(outlined(contour->color, 2), 0);
}

TEST(SunExtract, LightsTheSideOfTheRunnerTheCameraSees) {
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    for (int i = 0; i < 60; ++i) world.Frame();
    auto* screens = world.FindObjectOfType<ScoreUI>();
    ASSERT_NE(screens, nullptr);
    RenderView view;
    for (const char* moment : {"the menu's close-up", "the run"}) {
        ExtractScene(world, view);
        ASSERT_TRUE(view.lightOn) << moment;
        const Vec3 seeing = view.cameraRotation * Vec3(0, 0, 1);
        // Light travelling the way the camera looks falls on what faces the camera; and it comes from above.
        EXPECT_GT(glm::dot(glm::normalize(view.lightDirection), seeing), 0.3f) << moment;
        EXPECT_LT(view.lightDirection.y, 0.0f) << moment;
        // The start control's two actions: the run starts and the close-up goes off.
        screens->OnStart();
        screens->camDisable();
        for (int i = 0; i < 180; ++i) world.Frame();
    }
}

}  // namespace
