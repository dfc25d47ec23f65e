// The shipped first level played by its script, headless: the run meets each kind of contact in turn and
// ends in the hole.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/ScoreUI.h"
#include "platform/input/InputScript.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

// Plays one world forward on a single clock. The frame count, the largest scale and the largest
// height carry over between calls of RunTo, so a test asks for rising times and checks the state
// at each stop.
class FirstLevelRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
        std::string error;
        auto script = InputScript::LoadFile(world.contentDir() / "scripts" / "first_run.txt", error);
        ASSERT_TRUE(script) << error;
        Input::Of(world).SetScript(std::move(*script));
        player = PlayerController::instance(world).get();
        ASSERT_NE(player, nullptr);
        // The key pick-up is later checked as a rise over this count, so the test does not depend
        // on how many keys the scene opens with.
        keysAtStart = ScoreUI::instance(world)->Keys;
    }
    // Runs to `seconds` after the start of the script, noting the largest scale and height on the way.
    void RunTo(float seconds) {
        // Times become whole frames at 60 per second: 21.5 stops at frame 1290. A time already
        // reached runs no frame.
        while (frame < static_cast<int>(seconds * 60)) {
            world.Frame();
            ++frame;
            maxScale = std::max(maxScale, player->scale());
            maxHeight = std::max(maxHeight, player->transform().position().y);
        }
    }

    World world;
    PlayerController* player = nullptr;
    int frame = 0;
    int keysAtStart = 0;
    float maxScale = 0;
    // Starts far below the scene so that the first frame's height replaces it.
    float maxHeight = -1e9f;
};

TEST_F(FirstLevelRun, EatsGrowsShrinksBreaksAWallJumpsStumblesAndFallsIntoTheHole) {
    RunTo(5.6f);
    EXPECT_EQ(player->Name, "Apple") << "the changer gate chose the fruit";
    EXPECT_EQ(player->GrowScore, 6);
    EXPECT_NEAR(player->scale(), 1.5f, 1e-4) << "the first level's boss caps the growth at 1.5";

    RunTo(6.4f);
    // Two steps of 0.1 down from the cap of 1.5, while the count of fruit eaten stays at 6.
    EXPECT_NEAR(player->scale(), 1.3f, 1e-4) << "two wrong fruits";
    EXPECT_EQ(player->GrowScore, 6);

    RunTo(8.6f);
    EXPECT_EQ(player->CoinScore, 3) << "the coins on the right";
    EXPECT_EQ(ScoreUI::instance(world)->Keys, keysAtStart + 1);

    RunTo(10.2f);
    ASSERT_NE(world.FindByPath("LevelLoader/Level1/Content/z72 wall/Wall"), nullptr);
    EXPECT_GE(player->scale(), 1.1f);
    RunTo(12.6f);
    EXPECT_EQ(world.FindByPath("LevelLoader/Level1/Content/z72 wall/Wall"), nullptr) << "broken, and its parent removed 2 s later";
    EXPECT_FALSE(player->playerdead);

    RunTo(16.0f);
    // The runner is down again by now, so the jump shows only in the recorded peak.
    EXPECT_GT(maxHeight, 5.0f) << "the jump pad";
    EXPECT_FALSE(player->jump2) << "landed";
    RunTo(16.4f);
    // Measured just before the blades so that only their loss is compared: 2 blades × 2 steps ×
    // 0.1 = 0.4.
    const float beforeBlades = player->scale();
    RunTo(17.6f);
    EXPECT_NEAR(player->scale(), beforeBlades - 0.4f, 1e-4) << "two blades, two steps each";

    RunTo(18.6f);
    EXPECT_FALSE(player->playerdead);
    RunTo(21.5f);
    EXPECT_TRUE(player->playerdead);
    EXPECT_LT(player->transform().position().y, -5.0f) << "fell through the gap";
    EXPECT_TRUE(world.FindByPath("Canvas/dead1")->activeSelf());
}

}  // namespace
