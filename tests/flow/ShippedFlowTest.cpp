// The shipped content's flow: the start scene at build index 0 hands over to the game scene after 1.5 s;
// the game scene's loader creates the first layout on the middle path under itself, with a bonus period
// the campaign can advance with; a level whose layout is not shipped plays a shipped one with a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/SaveKeys.h"
#include "flow/LoadLevel.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/path/SplinePath.h"
#include "platform/ui/Image.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

TEST(ShippedFlowTest, TheStartSceneHandsOverToTheGameSceneAfterASecondAndAHalf) {
    CaptureLogSink log;
    World world;
    ASSERT_EQ(world.LoadSceneNow(0), std::nullopt);
    EXPECT_EQ(world.sceneName(), "start");
    // The request falls due in the frame that reaches 1.5 s and is carried out at the next one.
    int frames = 0;
    while (world.sceneName() == "start" && frames < 200) {
        world.Frame();
        ++frames;
    }
    EXPECT_EQ(world.sceneName(), "game");
    EXPECT_EQ(world.sceneBuildIndex(), 1);
    EXPECT_NEAR(frames / 60.0, 1.5, 2.5 / 60);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    EXPECT_NE(PlayerController::instance(world).get(), nullptr);
}

// The start screen's loading bar fills over the wait before the hand-over: half full half-way.
TEST(ShippedFlowTest, TheStartScreensBarFillsUntilTheHandOver) {
    World world;
    ASSERT_EQ(world.LoadSceneNow(0), std::nullopt);
    GameObject* fill = world.FindByPath("Canvas/LoadingFill");
    ASSERT_NE(fill, nullptr);
    const Image* bar = fill->GetComponent<Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    for (int i = 0; i < 45; ++i) world.Frame(1.0f / 60);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f);
    for (int i = 0; i < 44; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(world.sceneName(), "start");
    EXPECT_NEAR(bar->fillAmount(), 1.0f, 0.02f);
}

TEST(ShippedFlowTest, TheGameSceneLoadsTheFirstLayoutOnTheMiddlePath) {
    CaptureLogSink log;
    World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    LoadLevel* loader = LoadLevel::instance(world).get();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    // A period below 2 would make every level after the first bonus a bonus level.
    EXPECT_GE(loader->BonusLevlNumber, 2);
    EXPECT_GE(loader->Sky_Boxes.size(), 3u);
    for (const auto& sky : loader->Sky_Boxes) EXPECT_NE(sky, nullptr);
    ASSERT_NE(loader->Hammmer.get(), nullptr);
    EXPECT_FALSE(loader->Hammmer->activeSelf());
    EXPECT_EQ(loader->transform().position(), Vec3(0, 0, 0));

    EXPECT_EQ(loader->ThisLevelNumber, 1);
    ASSERT_EQ(loader->transform().childCount(), 1);
    GameObject& layout = loader->transform().GetChild(0)->gameObject();
    EXPECT_EQ(layout.name, "Level1");
    for (const char* part : {"Track", "Content", "Scenery"}) {
        EXPECT_NE(layout.transform().Find(part), nullptr) << part;
    }
    EXPECT_EQ(loader->chosenPath(), loader->lpath1.get());
    PathFollower* follower = PlayerController::instance(world)->pathFollower.get();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->path.get(), loader->lpath1->GetComponent<SplinePath>());
    EXPECT_FALSE(loader->lpath2->activeSelf());
    EXPECT_FALSE(loader->lpath3->activeSelf());
    // The ending area stays in the scene for every layout.
    for (const char* name : {"BossFight", "EndWalls", "Castle", "ArenaFloor"}) {
        EXPECT_NE(world.Find(name), nullptr) << name;
    }
}

TEST(ShippedFlowTest, ALevelWithoutAShippedLayoutPlaysAShippedOne) {
    CaptureLogSink log;
    World world;
    // Level 1000 takes layout 1000, which no content ships.
    world.prefs().SetInt(SaveKeys::kLevel, 999);
    world.prefs().SetInt(SaveKeys::kBonusLevelCount, 2);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    LoadLevel* loader = LoadLevel::instance(world).get();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->transform().childCount(), 1);
    EXPECT_EQ(loader->transform().GetChild(0)->gameObject().name,
              "Level" + std::to_string(loader->ThisLevelNumber));
    EXPECT_NE(loader->ThisLevelNumber, 1000);
    EXPECT_EQ(loader->currentTheme, 5);
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NewLevelsMain/Level1000"), std::string::npos) << warnings[0];
}

}  // namespace
