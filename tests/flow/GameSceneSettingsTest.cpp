// The shipped game scene's settings screen: reached from the menu, showing the saved volumes, and left
// by its back control for the menu.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace {

// Gives null both for a path that finds nothing and for an object without a button, so the tests
// assert on the result before clicking.
engine::Button* ButtonAt(engine::World& world, const char* path) {
    engine::GameObject* o = world.FindByPath(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

TEST(GameSceneSettingsTest, TheMenuOpensSettingsWithTheSavedVolumesAndBackReturns) {
    engine::World world;
    world.prefs().SetInt("PlayOnce", 1);
    // The volumes are stored before the scene loads, and they differ, so sliders that showed each
    // other's value would fail the checks below.
    world.prefs().SetFloat("BGMVal", 0.25f);
    world.prefs().SetFloat("audVal", 0.5f);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    engine::Button* open = ButtonAt(world, "Canvas/Menu/SettingsButton");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->Click());
    engine::GameObject* settings = world.FindByPath("Canvas/InSettings");
    ASSERT_NE(settings, nullptr);
    // The settings must be visible through all their parents, while for the menu its own switch
    // being off is enough.
    EXPECT_TRUE(settings->activeInHierarchy());
    EXPECT_FALSE(world.FindByPath("Canvas/Menu")->activeSelf());
    EXPECT_FLOAT_EQ(world.FindByPath("Canvas/InSettings/Music")->GetComponent<engine::Slider>()->value(),
                    0.25f);
    EXPECT_FLOAT_EQ(world.FindByPath("Canvas/InSettings/Effects")->GetComponent<engine::Slider>()->value(),
                    0.5f);

    engine::Button* back = ButtonAt(world, "Canvas/InSettings/Back");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->Click());
    // The object found before the click is checked again, so the same screen that opened has to
    // close.
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_TRUE(world.FindByPath("Canvas/Menu")->activeSelf());
}

}  // namespace
