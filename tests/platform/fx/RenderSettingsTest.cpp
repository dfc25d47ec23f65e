// The scene-wide look: a scene's sky, fog and ambient light applied when it is built, changed by code,
// and back to the scene's own values (or the defaults) when another scene is loaded. Lights from data.
#include <gtest/gtest.h>

#include "platform/fx/Light.h"
#include "platform/fx/RenderSettings.h"
#include "platform/scene/ContentFolder.h"

using namespace engine;

namespace {

// Builds worlds from two scene files and checks that the world's render settings follow the scene
// that is loaded. The game scene carries a component with sky, fog, ambient light and sun; the
// plain scene has none. Tests load a scene, some change the settings by code, then load again and
// compare.
class RenderSettingsTest : public ::testing::Test {
protected:
    RenderSettingsTest() {
        content.Write("materials/Sky/Desert.json", R"({"shader": "Skybox", "color": "#E4B97A"})");
        // The sun is given as 1, the id of the object holding the directional light; loading turns
        // it into a reference to that object's Light.
        content.Scene("game", R"({"objects": [
            {"id": 1, "name": "Directional Light", "components": [
                {"type": "Light", "lightType": "Directional", "intensity": 0.55, "color": [1, 0.9, 0.8]}]},
            {"name": "Lamp",
             "components": [{"type": "Light", "lightType": "Point", "range": 4, "spotAngle": 45}]},
            {"name": "Look", "components": [{"type": "SceneRenderSettings", "skybox": "Sky/Desert",
                "fog": true, "fogColor": "#CFF4FA", "fogMode": "Linear", "fogStartDistance": 10,
                "fogEndDistance": 90, "ambientLight": [0.3, 0.3, 0.3], "sun": 1}]}]})");
        content.Scene("plain", R"({"objects": [{"name": "Nothing"}]})");
    }
    scenetest::ContentFolder content;
};

TEST_F(RenderSettingsTest, ASceneAppliesItsLookWhenItIsBuilt) {
    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    RenderSettings& look = RenderSettings::Of(world);
    ASSERT_TRUE(look.skybox);
    EXPECT_EQ(look.skybox->shader, "Skybox");
    EXPECT_TRUE(look.fog);
    EXPECT_EQ(look.fogColor, Color::FromRgb8(0xCF, 0xF4, 0xFA));
    EXPECT_EQ(look.fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(look.fogEndDistance, 90);
    EXPECT_EQ(look.sun.get(), world.Find("Directional Light")->GetComponent<Light>());
    EXPECT_FLOAT_EQ(look.sun->intensity, 0.55f);

    auto* lamp = world.Find("Lamp")->GetComponent<Light>();
    EXPECT_EQ(lamp->lightType, LightType::Point);
    EXPECT_FLOAT_EQ(lamp->range, 4);
    EXPECT_FLOAT_EQ(lamp->spotAngle, 45);
}

TEST_F(RenderSettingsTest, ReloadingGivesTheScenesOwnValuesBackAndAnotherSceneTheDefaults) {
    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    // Held across the loads below: the settings belong to the world and each load rewrites them in
    // place, so the reference stays good.
    RenderSettings& look = RenderSettings::Of(world);
    // The level loader dresses the level at run time.
    look.fogColor = Color::FromRgb8(151, 116, 214);
    look.skybox = nullptr;

    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    EXPECT_EQ(look.fogColor, Color::FromRgb8(0xCF, 0xF4, 0xFA));
    ASSERT_TRUE(look.skybox);

    ASSERT_EQ(world.LoadSceneNow("plain"), std::nullopt);
    // The plain scene has no settings component, so the fog, sky and sun of the scene before it
    // fall back to the defaults.
    EXPECT_FALSE(look.fog);
    EXPECT_FALSE(look.skybox);
    EXPECT_FALSE(look.sun);
    EXPECT_EQ(look.fogColor, RenderLook{}.fogColor);
}

TEST_F(RenderSettingsTest, LoadingThroughTheFrameLoopDoesTheSame) {
    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    RenderSettings::Of(world).fog = false;
    world.LoadScene("game");
    // LoadScene asks for the load and the frame carries it out, whereas LoadSceneNow has finished
    // when it returns; without the frame the fog would still be off.
    world.Frame();
    EXPECT_TRUE(RenderSettings::Of(world).fog);
}

}  // namespace
