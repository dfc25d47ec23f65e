// The message label: a message replaces the running one and restarts its time, a zero time lasts one
// frame at most, and the label starts hidden.
#include "economy/ShowTipsText.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace {

class ShowTipsTextTest : public ::testing::Test {
protected:
    ShowTipsTextTest() {
        tips = world.CreateObject("Tips").AddComponent<ShowTipsText>();
        panel = &world.CreateObject("Panel");
        label = world.CreateObject("Label").AddComponent<engine::Text>();
        label->text = "authored";
        tips->TipsText = engine::Ref(panel);
        tips->text = engine::Ref(label);
    }
    engine::World world;
    ShowTipsText* tips = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(ShowTipsTextTest, TheLabelRegistersAndStartsHidden) {
    EXPECT_EQ(ShowTipsText::instance(world).get(), tips);
    world.Frame();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(label->text, "");
    // A second live label does not take over.
    ShowTipsText* other = world.CreateObject("Tips2").AddComponent<ShowTipsText>();
    EXPECT_EQ(ShowTipsText::instance(world).get(), tips);
    world.Destroy(&tips->gameObject());
    world.Frame();
    EXPECT_EQ(ShowTipsText::instance(world).get(), nullptr);
    (void)other;
}

TEST_F(ShowTipsTextTest, ANewMessageReplacesTheTextAndRestartsTheTime) {
    tips->Show("one", 1.0f);
    world.RunFrames(30);  // about half a second
    tips->Show("two", 1.0f);
    EXPECT_EQ(label->text, "two");
    world.RunFrames(50);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text, "two");
    world.RunFrames(20);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(label->text, "");
}

TEST_F(ShowTipsTextTest, AZeroTimeMessageGoesAtTheNextFrame) {
    world.Frame();
    tips->Show("now", 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text, "now");
    world.Frame();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(label->text, "");
}

}  // namespace
