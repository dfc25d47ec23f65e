// The shipped sample store scene: its store control opens the panel, a purchase marks only the button of
// that number, and the back control shows the saved item in use on the stage.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

engine::Button* ButtonAt(engine::World& world, const std::string& path) {
    engine::GameObject* o = world.FindByPath(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

// The text is looked up through the object's children, since a button's label may sit on a child
// and not on the button's own object.
std::string LabelOf(engine::World& world, const std::string& path) {
    engine::GameObject* o = world.FindByPath(path);
    engine::Text* t = o ? o->GetComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text : "";
}

TEST(SampleStoreSceneTest, TheStoreOpensMarksWhatIsBoughtAndShowsTheItemInUse) {
    // The sink is created before the world so that it also captures what is logged while the scene
    // loads; the last check of the test wants no error among those lines.
    engine::CaptureLogSink log;
    engine::World world;
    // The saved number selects one object on the stage: 2 shows the Drum here, and 1 shows the
    // Ball further down.
    world.prefs().SetInt("active_item", 2);
    ASSERT_EQ(world.LoadSceneNow("SampleStore"), std::nullopt);
    world.Frame();
    EXPECT_TRUE(world.FindByPath("Items/Drum")->activeSelf());
    EXPECT_FALSE(world.FindByPath("Items/Cube")->activeSelf());

    ASSERT_NE(ButtonAt(world, "Canvas/ShowStore"), nullptr);
    ASSERT_TRUE(ButtonAt(world, "Canvas/ShowStore")->Click());
    world.Frame();
    EXPECT_TRUE(world.FindByPath("Canvas/StorePanel")->activeSelf());
    // The store control hides itself while the panel is open and gives way to the panel's own back
    // control.
    EXPECT_FALSE(world.FindByPath("Canvas/ShowStore")->activeSelf());

    // The button's object name is its item number, so this purchase may mark 1 and must leave its
    // neighbours 0 and 2 unmarked.
    ASSERT_TRUE(ButtonAt(world, "Canvas/StorePanel/1")->Click());
    world.Frame();
    EXPECT_EQ(LabelOf(world, "Canvas/StorePanel/1"), "Bought");
    EXPECT_NE(LabelOf(world, "Canvas/StorePanel/0"), "Bought");
    EXPECT_NE(LabelOf(world, "Canvas/StorePanel/2"), "Bought");

    // The saved number is changed directly while the panel is open. The Drum can only give way to
    // the Ball if the back control reads the saved value again.
    world.prefs().SetInt("active_item", 1);
    ASSERT_TRUE(ButtonAt(world, "Canvas/StorePanel/Back")->Click());
    world.Frame();
    EXPECT_FALSE(world.FindByPath("Canvas/StorePanel")->activeSelf());
    EXPECT_TRUE(world.FindByPath("Items/Ball")->activeSelf());
    EXPECT_FALSE(world.FindByPath("Items/Drum")->activeSelf());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
