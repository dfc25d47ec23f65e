// The popup library: popups found by name (hidden ones too), shown and hidden with their animation on
// unscaled time, so a tutorial popup opens and closes while the game is frozen.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/PopupLibrary.h"

using namespace engine;

namespace {

class PopupTest : public ::testing::Test {
protected:
    // A canvas with two hidden popups, the way tutorial panels are laid out.
    PopupTest() {
        GameObject& canvas = world.CreateObject("Canvas");
        GameObject& tut = world.CreateObject("ColorDoorPanel", &canvas.transform());
        colorDoor = tut.AddComponent<Popup>();
        colorDoor->popupName = "colorDoorTut";
        tut.transform().SetLocalScale(Vec3(2));
        tut.SetActive(false);
        GameObject& pause = world.CreateObject("Pause", &canvas.transform());
        pausePopup = pause.AddComponent<Popup>();
        pause.SetActive(false);
    }
    void RunSeconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60) + 1; ++i) world.Frame();
    }

    World world;
    PopupLibrary& library = PopupLibrary::Of(world);
    Popup* colorDoor = nullptr;
    Popup* pausePopup = nullptr;
};

TEST_F(PopupTest, FindsHiddenPopupsByTheirExactName) {
    EXPECT_EQ(library.Get("colorDoorTut"), colorDoor);
    // Without a name of its own a popup goes by its object's name.
    EXPECT_EQ(library.Get("Pause"), pausePopup);
    EXPECT_EQ(library.Get("ColorDoorTut"), nullptr);
    EXPECT_EQ(library.Get("ColorDoorPanel"), nullptr);
    EXPECT_EQ(library.Get(""), nullptr);
}

TEST_F(PopupTest, ShowsAndClosesWhileTheGameIsFrozen) {
    world.time().timeScale = 0;
    EXPECT_TRUE(library.Show("colorDoorTut"));
    GameObject& panel = colorDoor->gameObject();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(colorDoor->state(), Popup::State::Opening);
    EXPECT_LT(panel.transform().localScale().x, 2.0f);

    RunSeconds(colorDoor->animationTime);
    EXPECT_EQ(colorDoor->state(), Popup::State::Shown);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 2.0f);

    EXPECT_TRUE(library.Hide("colorDoorTut"));
    EXPECT_TRUE(panel.activeSelf());  // the close animation plays first
    RunSeconds(colorDoor->animationTime);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(colorDoor->state(), Popup::State::Hidden);
    // It keeps its laid-out size for the next time.
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 2.0f);
    EXPECT_EQ(world.time().time, 0.0);
}

TEST_F(PopupTest, MissingOrClosedPopupsReportNothingShown) {
    EXPECT_FALSE(library.Show("SelectedFruit"));
    EXPECT_FALSE(library.Hide("SelectedFruit"));
    EXPECT_FALSE(library.Hide("Pause"));  // already hidden
}

TEST_F(PopupTest, ShowingAgainWhileClosingReopensFromWhereItWas) {
    colorDoor->Show();
    RunSeconds(colorDoor->animationTime);
    colorDoor->Hide();
    world.Frame();
    world.Frame();
    float partly = colorDoor->openness();
    EXPECT_GT(partly, 0.0f);
    EXPECT_LT(partly, 1.0f);
    colorDoor->Show();
    EXPECT_EQ(colorDoor->state(), Popup::State::Opening);
    EXPECT_FLOAT_EQ(colorDoor->openness(), partly);
    RunSeconds(colorDoor->animationTime);
    EXPECT_EQ(colorDoor->state(), Popup::State::Shown);
}

TEST_F(PopupTest, WithoutAnimationTimeItShowsAndHidesAtOnce) {
    pausePopup->animationTime = 0;
    EXPECT_TRUE(library.Show("Pause"));
    EXPECT_EQ(pausePopup->state(), Popup::State::Shown);
    EXPECT_TRUE(library.Hide("Pause"));
    EXPECT_FALSE(pausePopup->gameObject().activeSelf());
}

TEST(PopupSceneTest, ScenePopupsAreNamedInDataAndShownByOperation) {
    scenetest::ContentFolder content;
    content.Scene("ui", R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Panel", "active": false,
             "components": [{"type": "Popup", "popupName": "JumpTut", "animationTime": 0.1}]},
            {"name": "Visible", "components": [{"type": "Popup"}]}
        ]}]})");
    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("ui"), std::nullopt);
    Popup* jump = PopupLibrary::Of(world).Get("JumpTut");
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->animationTime, 0.1f);
    EXPECT_EQ(CallOperationOnObject(jump->gameObject(), "Show", {}), 1);
    EXPECT_TRUE(jump->gameObject().activeSelf());
    // A panel laid out visible counts as shown.
    EXPECT_EQ(PopupLibrary::Of(world).Get("Visible")->state(), Popup::State::Shown);
}

}  // namespace
