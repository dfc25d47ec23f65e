// Debris that fades out after a wait and then goes: every shape under it turns transparent together,
// each from its own alpha, and the object is destroyed when the fade ends.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/fx/FadeAway.h"
#include "platform/fx/MeshRenderer.h"

using namespace engine;

namespace {

TEST(FadeAwayTest, ShapesFadeAfterTheDelayAndTheObjectGoes) {
    World world;
    GameObject& debris = world.CreateObject("Debris");
    auto* fade = debris.AddComponent<FadeAway>();
    fade->delay = 2;
    fade->duration = 1;
    std::vector<Ref<MeshRenderer>> shapes;
    const float alphas[] = {1.0f, 0.5f};
    for (float a : alphas) {
        GameObject& brick = world.CreateObject("Brick");
        brick.transform().SetParent(&debris.transform(), false);
        auto* r = brick.AddComponent<MeshRenderer>();
        r->material().color.a = a;
        shapes.emplace_back(r);
    }
    Ref<GameObject> alive(&debris);
    constexpr float kFrame = 0.02f;
    auto runFor = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Frame(kFrame);
    };

    runFor(1.9f);
    ASSERT_TRUE(alive);
    EXPECT_FLOAT_EQ(shapes[0]->material().color.a, 1.0f) << "still solid while it waits";
    EXPECT_FLOAT_EQ(shapes[1]->material().color.a, 0.5f);

    runFor(0.6f);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(fade->opacity(), 0.5f, 0.05f);
    EXPECT_NEAR(shapes[0]->material().color.a, 0.5f, 0.05f) << "half way through the fade";
    EXPECT_NEAR(shapes[1]->material().color.a, 0.25f, 0.03f) << "from its own alpha";

    runFor(0.6f);
    EXPECT_FALSE(alive) << "gone when the fade ends";
}

}  // namespace
