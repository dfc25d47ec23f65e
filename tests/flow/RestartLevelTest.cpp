// The failure screens' restart control in the shipped game scene: the level being played again at once,
// the same layout in the same theme (a drawn level and the bonus level too), its run under way without
// the menu.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy/SaveKeys.h"
#include "flow/GameAtLevel.h"
#include "flow/LoadLevel.h"
#include "flow/ScoreUI.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

constexpr int kFramesToRun = 120;  // the start sequence takes 1.4 s

TEST(RestartLevelTest, RestartReplaysTheLevelBeingPlayedWithoutTheMenu) {
    struct Case {
        const char* name;
        int level;
        int bonusLevelCount;
    };
    for (Case c : {Case{"the first level", 1, 3}, Case{"a drawn level", 31, 3}, Case{"the bonus level", 5, 0}}) {
        SCOPED_TRACE(c.name);
        World world;
        ASSERT_EQ(game_test::LoadGameAtLevel(world, c.level, c.bonusLevelCount), std::nullopt);
        const bool bonus = LoadLevel::isBonus(world);
        ASSERT_EQ(bonus, c.bonusLevelCount == 0);
        const LoadLevel* loader = LoadLevel::instance(world).get();
        ASSERT_NE(loader, nullptr);
        const int32_t layout = loader->ThisLevelNumber;
        const int32_t theme = loader->currentTheme;

        // The player died; the failure screen's countdown has shown its restart control.
        ScoreUI::instance(world)->EnterUIState(UIState::death);
        GameObject* restart = world.FindByPath("Canvas/dead/Restart");
        ASSERT_NE(restart, nullptr);
        restart->SetActive(true);
        ASSERT_TRUE(restart->GetComponent<Button>()->Click());
        if (!bonus) {
            EXPECT_EQ(world.prefs().GetInt(SaveKeys::kRestart), 1);
            EXPECT_EQ(world.prefs().GetInt(SaveKeys::kRestartedLvl), layout);
            EXPECT_EQ(world.prefs().GetInt(SaveKeys::kRestartedThm), theme);
        }

        world.Frame();
        EXPECT_EQ(world.sceneName(), "game");
        loader = LoadLevel::instance(world).get();
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(LoadLevel::isBonus(world), bonus);
        if (!bonus) {
            EXPECT_EQ(loader->ThisLevelNumber, layout);
            EXPECT_EQ(loader->currentTheme, theme);
        }
        EXPECT_EQ(world.prefs().GetInt(SaveKeys::kLevel), c.level - 1);

        ScoreUI* ui = ScoreUI::instance(world).get();
        ASSERT_NE(ui, nullptr);
        EXPECT_FALSE(ui->Menu->activeSelf());
        world.RunFrames(kFramesToRun);
        PlayerController* player = PlayerController::instance(world).get();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->gamestarted);
        EXPECT_TRUE(ui->InGame->activeSelf());
        EXPECT_FALSE(ui->Menu->activeSelf());
        EXPECT_GT(ui->pathfollower->speed, 0);
        // As the start control does, the run leaves the opening close-up.
        ASSERT_NE(player->vcam_PlayerCloseup.get(), nullptr);
        EXPECT_FALSE(player->vcam_PlayerCloseup->gameObject().activeSelf());

        // Home after the replay shows the menu again.
        ui->BackHome();
        world.RunFrames(2);
        EXPECT_TRUE(ScoreUI::instance(world)->Menu->activeSelf());
        EXPECT_FALSE(PlayerController::instance(world)->gamestarted);
    }
}

}  // namespace
