// Escape on a desktop in the shipped game scene: it presses the back control of the screen on top, and
// on Android it leaves the key to the channel SDK.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/GameAtLevel.h"
#include "flow/ScoreUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Device.h"
#include "sdk/MineSDKManager.h"

namespace {

class BackKeyTest : public ::testing::Test {
protected:
    // Reloads the scene into the same world for each case. The time scale is put back to 1 first
    // because a case can end paused at 0. The returned reference belongs to this load, so take a
    // new one after every call.
    ScoreUI& Load() {
        world.time().timeScale = 1;
        EXPECT_EQ(game_test::LoadGameAtLevel(world, 2, 5), std::nullopt);
        world.Frame();
        return *ScoreUI::instance(world);
    }
    // Key down and key up get a frame each, so two calls in a row read as two separate presses.
    void Escape() {
        engine::Input& input = engine::Input::Of(world);
        input.PushKeyDown(engine::KeyCode::Escape);
        world.Frame();
        input.PushKeyUp(engine::KeyCode::Escape);
        world.Frame();
    }
    // An object under an inactive parent counts as not shown, and so does a path that finds
    // nothing.
    bool Shown(const std::string& path) {
        engine::GameObject* o = world.FindByPath(path);
        return o && o->activeInHierarchy();
    }

    engine::World world;
};

TEST_F(BackKeyTest, EscapePressesTheBackControlOfTheScreenOnTop) {
    struct Case {
        const char* what;
        std::function<void(ScoreUI&)> open;
        int presses;
        std::vector<std::string> shown, hidden;
        float timeScale;
        int rewards;
    };
    // The count lives outside the table because a case's lambda captures it by reference. It is
    // not reset between cases, which works while each case expects 0.
    int rewards = 0;
    const std::vector<Case> cases = {
        {"a run pauses", [](ScoreUI& ui) { ui.EnterUIState(UIState::play); }, 1, {"Canvas/resume"},
         {"Canvas/InGame"}, 0, 0},
        {"on the pause screen the advert card closes, then the run resumes",
         [](ScoreUI& ui) {
             // Pausing brings the advert card up over the pause screen, so this case needs two
             // presses: the first closes the card, the second resumes the run and returns the time
             // scale to 1.
             ui.EnterUIState(UIState::play);
             ui.gamepause();
         },
         2, {"Canvas/InGame"}, {"Canvas/resume", "AdCanvas/Inter"}, 1, 0},
        {"the settings go back to the menu", [](ScoreUI& ui) { ui.EnterSetting(); }, 1, {"Canvas/Menu"},
         {"Canvas/InSettings"}, 1, 0},
        {"the missions close", [](ScoreUI& ui) { ui.OpenMissions(); }, 1, {"Canvas/Menu"}, {"Canvas/Missions"},
         1, 0},
        {"the shop goes back to the menu", [](ScoreUI& ui) { ui.EnterShop(); }, 1, {"Canvas/Menu"},
         {"ShopCanvas"}, 1, 0},
        {"the rewarded video is skipped, nothing granted",
         [&](ScoreUI&) { MineSDKManager::Instance(world).ShowReward([&] { ++rewards; }); }, 1, {},
         {"AdCanvas/Video"}, 1, 0},
        {"the menu stays", [](ScoreUI&) {}, 1, {"Canvas/Menu"}, {"Canvas/resume"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScoreUI& ui = Load();
        c.open(ui);
        // One frame passes between opening the screen and the first press, so the key meets the
        // screen already in place.
        world.Frame();
        for (int i = 0; i < c.presses; ++i) Escape();
        for (const std::string& path : c.shown) EXPECT_TRUE(Shown(path)) << path;
        for (const std::string& path : c.hidden) EXPECT_FALSE(Shown(path)) << path;
        EXPECT_FLOAT_EQ(world.time().timeScale, c.timeScale);
        EXPECT_EQ(rewards, c.rewards);
    }
}

TEST_F(BackKeyTest, OnAndroidTheKeyIsTheChannelSdksExitRequest) {
    // The platform is chosen before the scene loads, so everything in the scene starts up as on
    // Android.
    engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Android);
    ScoreUI& ui = Load();
    ui.EnterUIState(UIState::play);
    world.Frame();
    Escape();
    // The run goes on untouched: still in game, no pause screen, and the clock at full speed.
    EXPECT_TRUE(Shown("Canvas/InGame"));
    EXPECT_FALSE(Shown("Canvas/resume"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}

}  // namespace
