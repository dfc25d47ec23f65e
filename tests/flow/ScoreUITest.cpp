// The screen manager: start-up from the saved state, the start sequence's 0.7 s steps, the screen state
// table with its adverts, pause and resume, the chest screen rule, and registration across scene loads.
#include "flow/ScoreUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "economy/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "platform/services/Device.h"
#include "platform/ui/Text.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"
#include "sdk/MineSDKManager.h"
#include "sdk/OrbiSDKCallback.h"

namespace {

using engine::GameObject;

// The cruising speed kept in ThisSpeed. It differs from the follower's starting speed of 0, so
// reading 8 in speed shows that the screen manager copied it across.
constexpr float kCruise = 8;

// A game scene cut down to what the screen manager touches: the player rig (follower above the player,
// the character's animator below it) and every panel it shows or hides.
struct MiniGameScene {
    // Builds the player rig before the canvas, because ScoreUI's player and follower references
    // point into it. Both the player body and the canvas are inactive while their components are
    // wired, so activation finds the references already set.
    MiniGameScene() {
        GameObject& rig = world.CreateObject("PlayerFollower");
        follower = rig.AddComponent<PathFollower>();
        follower->speed = 0;
        follower->ThisSpeed = kCruise;
        GameObject& body = world.CreateObject("Player", &rig.transform());
        // The body stays inactive until the model with its animator hangs below it and the
        // close-up camera is assigned; activating it earlier would show the controller a
        // half-built rig.
        body.SetActive(false);
        player = body.AddComponent<PlayerController>();
        GameObject& model = world.CreateObject("Model", &body.transform());
        animator = model.AddComponent<engine::Animator>();
        GameObject& closeup = world.CreateObject("VcamCloseup");
        player->vcam_PlayerCloseup = engine::Ref(closeup.AddComponent<engine::VirtualCamera>());
        body.SetActive(true);

        canvas = &world.CreateObject("MainCanvas");
        // Hidden until StartUp(), which gives a test room to write its prefs first. Values saved
        // after that call are not seen by the start-up code.
        canvas->SetActive(false);
        ui = canvas->AddComponent<ScoreUI>();
        ui->player = engine::Ref(player);
        ui->pathfollower = engine::Ref(follower);
        GameObject& coins = world.CreateObject("MCount", &canvas->transform());
        mcount = coins.AddComponent<engine::Text>();
        ui->MCount = engine::Ref(mcount);
        ui->MainCanvas = engine::Ref(canvas);
        using Field = engine::Ref<GameObject> ScoreUI::*;
        // Pairs a panel's name with the ScoreUI member that refers to it and with its starting
        // visibility. The pointer to member lets one loop create the object, bind the reference
        // and index it by name. A panel that a test asks about has to be listed here.
        const std::vector<std::tuple<const char*, Field, bool>> layout = {
            {"Menu", &ScoreUI::Menu, true},
            {"InGame", &ScoreUI::InGame, false},
            {"Fight", &ScoreUI::Fight, false},
            {"Win", &ScoreUI::Win, false},
            {"dead", &ScoreUI::dead, false},
            {"dead1", &ScoreUI::dead1, false},
            {"Missions", &ScoreUI::Missions, false},
            {"ScoreMain", &ScoreUI::ScoreMain, false},
            {"resume", &ScoreUI::resume, false},
            {"InSettings", &ScoreUI::InSettings, false},
            {"ShopCanvas", &ScoreUI::ShopCanvas, false},
            {"chestpanel", &ScoreUI::chestpanel, false},
            {"Keyspanel", &ScoreUI::Keyspanel, false},
            {"mainCam", &ScoreUI::mainCam, true},
            {"ShopCam", &ScoreUI::ShopCam, false},
            {"CustomPlayer", &ScoreUI::CustomPlayer, false},
        };
        for (const auto& [name, field, active] : layout) {
            GameObject& panel = world.CreateObject(name, &canvas->transform());
            panel.SetActive(active);
            ui->*field = engine::Ref(&panel);
            panels[name] = &panel;
        }
    }

    // Start-up runs when the canvas is first shown.
    void StartUp() { canvas->SetActive(true); }

    // Reads the panel's own flag, not that of its parents, so the answer does not depend on
    // whether the canvas is shown. A name missing from the layout makes at() throw, so a typing
    // error fails the test instead of passing for a hidden panel.
    bool Shown(const std::string& name) const { return panels.at(name)->activeSelf(); }
    // Copies the advert requests, in the order they were made, into a vector that can be compared
    // with a literal list. The list grows until ClearRequests(), so a test that wants one call's
    // adverts clears it first.
    std::vector<std::string> Ads() {
        const auto& r = MineSDKManager::Instance(world).requests();
        return {r.begin(), r.end()};
    }
    // The result follows the order of the names here, not the order in which panels were shown, so
    // expected lists must be written in this order. There are six panels for eight states: death
    // and Boss_death share "dead", and empty has none.
    std::vector<std::string> ShownStatePanels() const {
        std::vector<std::string> out;
        for (const char* name : {"Menu", "InGame", "Fight", "Win", "dead", "dead1"}) {
            if (Shown(name)) out.emplace_back(name);
        }
        return out;
    }
    // Gives a test a starting point from which a panel found hidden must have been hidden by the
    // call under test. It turns on the cameras and overlays in the layout too.
    void ShowAll() {
        for (auto& [name, panel] : panels) panel->SetActive(true);
    }

    // Declared before the world so that it is constructed first and destroyed last, and is in
    // place for the world's whole lifetime.
    engine::CaptureLogSink log;
    engine::World world;
    // These pointers own nothing; the objects live in the world. Once a test destroys the canvas,
    // the pointers to it and its components must not be used again.
    PathFollower* follower = nullptr;
    PlayerController* player = nullptr;
    engine::Animator* animator = nullptr;
    GameObject* canvas = nullptr;
    ScoreUI* ui = nullptr;
    engine::Text* mcount = nullptr;
    std::map<std::string, GameObject*> panels;
};

// GoogleTest constructs a new fixture for each test, so prefs, advert requests and the screen
// manager registration do not carry over from one test to the next.
class ScoreUITest : public ::testing::Test, protected MiniGameScene {};

TEST_F(ScoreUITest, StartUpReadsTheSavedState) {
    engine::Prefs& prefs = world.prefs();
    prefs.SetInt(SaveKeys::kKeys, 2);
    prefs.SetInt(SaveKeys::kLevel, 4);
    prefs.SetInt(SaveKeys::kCoins, 120);
    // A saved 1 means that the next grant is not a dress, hence GiveDress is expected to be false
    // below.
    prefs.SetInt(SaveKeys::kDressGiver, 1);
    StartUp();
    EXPECT_EQ(ui->Keys, 2);
    EXPECT_EQ(ui->currentLevel, 4);
    EXPECT_EQ(mcount->text, "120");
    EXPECT_TRUE(Shown("ScoreMain"));
    EXPECT_FALSE(Shown("chestpanel"));
    EXPECT_FALSE(ui->GiveDress);
    EXPECT_TRUE(Shown("Menu"));  // the menu stays as laid out

    // Start-up runs once: showing the canvas again reads nothing anew.
    prefs.SetInt(SaveKeys::kCoins, 999);
    // Hiding and showing the canvas activates it a second time. The label keeping 120 while 999 is
    // saved shows that start-up was not repeated.
    canvas->SetActive(false);
    canvas->SetActive(true);
    EXPECT_EQ(mcount->text, "120");
}

// With nothing saved, keys and coins count as 0, and the missing dress entry reads as the opposite
// of a saved 1.
TEST_F(ScoreUITest, AFreshStoreGivesADressNext) {
    StartUp();
    EXPECT_EQ(ui->Keys, 0);
    EXPECT_EQ(mcount->text, "0");
    EXPECT_TRUE(ui->GiveDress);
}

TEST_F(ScoreUITest, TheChestScreenShowsForExactlyThreeKeys) {
    struct Case {
        int keys;
        bool chest;
    };
    // Four keys must not open the screen, so the rule is equality with three, not a minimum. The
    // canvas is still hidden here: CheckLoad() works from the Keys field that the test sets
    // directly.
    for (Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.keys);
        ui->Keys = c.keys;
        // Starts the panel in the opposite state, so CheckLoad() has to act in both directions.
        // With 3 keys it goes from hidden to shown, with 2 from shown to hidden.
        panels["chestpanel"]->SetActive(!c.chest);
        ui->CheckLoad();
        EXPECT_EQ(Shown("chestpanel"), c.chest);
    }

    ui->showChest(true);
    EXPECT_TRUE(Shown("chestpanel"));
    // Calls the method by its registered name, which also checks that the operation can be found
    // and accepts a bool.
    ASSERT_TRUE(engine::CallOperation(*ui, "showChest", false));
    EXPECT_FALSE(Shown("chestpanel"));
}

TEST_F(ScoreUITest, StartUpOpensTheChestScreenOnThreeSavedKeys) {
    world.prefs().SetInt(SaveKeys::kKeys, 3);
    StartUp();
    EXPECT_EQ(ui->Keys, 3);
    EXPECT_TRUE(Shown("chestpanel"));
}

// The start control's sequence: startRun at once, endturn (with the state panels hidden) in the first
// frame in which 0.7 s have passed, run and the play screen 0.7 s after that.
struct StartStepCase {
    // Frame length in seconds. The two frame numbers that follow are both counted from the call to
    // OnStart(), with the first frame as 1.
    float dt;
    int endturnFrame;
    int runFrame;
};

class StartSequenceTest : public ::testing::TestWithParam<StartStepCase>, protected MiniGameScene {};

TEST_P(StartSequenceTest, StepsAreSevenTenthsOfASecondApart) {
    const StartStepCase c = GetParam();
    StartUp();
    ui->OnStart();
    EXPECT_TRUE(animator->GetBool(PlayerAnim::kStart));
    EXPECT_EQ(Ads(), std::vector<std::string>{"ShowBanner(0)"});

    // Checks the whole state after each frame, so a step that lands one frame early or late fails
    // at that frame. The last frame looked at is the one in which running begins.
    for (int frame = 1; frame <= c.runFrame; ++frame) {
        world.Frame(c.dt);
        const bool turned = frame >= c.endturnFrame;
        const bool running = frame >= c.runFrame;
        ASSERT_EQ(animator->GetBool(PlayerAnim::kStart), !turned) << "frame " << frame;
        ASSERT_EQ(Shown("Menu"), !turned) << "frame " << frame;
        ASSERT_EQ(player->gamestarted, running) << "frame " << frame;
        ASSERT_EQ(Shown("InGame"), running) << "frame " << frame;
        // The speed goes from 0 straight to the cruising value in the frame that shows the play
        // screen; the turn before it leaves the player standing.
        ASSERT_EQ(follower->speed, running ? kCruise : 0.0f) << "frame " << frame;
    }
    EXPECT_TRUE(animator->GetTrigger(PlayerAnim::kStartRun));
    EXPECT_FALSE(Shown("ScoreMain"));
    // The same single request as right after OnStart(): reaching the play screen through the
    // sequence asks for no further advert.
    EXPECT_EQ(Ads(), std::vector<std::string>{"ShowBanner(0)"});
}

// The frame numbers are the step times multiplied by the frame rate: 0.7 s is 42 frames at 60 per
// second and 21 at 30, and 1.4 s is 84 and 42. Two rates show that the steps follow elapsed time
// and not a frame count.
INSTANTIATE_TEST_SUITE_P(FrameTimes, StartSequenceTest,
                         ::testing::Values(StartStepCase{1.0f / 60, 42, 84},
                                           StartStepCase{1.0f / 30, 21, 42}),
                         [](const ::testing::TestParamInfo<StartStepCase>& info) {
                             // Adding 0.5 before the cast rounds to the nearest integer, so a
                             // quotient slightly below 60 still gives "At60fps".
                             return "At" + std::to_string(static_cast<int>(1.0f / info.param.dt + 0.5f)) +
                                    "fps";
                         });

TEST_F(ScoreUITest, PausingFreezesTheStartSequence) {
    StartUp();
    ui->OnStart();
    world.RunFrames(30);
    ui->gamepause();
    // Far more than the 84 frames the full sequence takes unpaused, so a wait that ignored the
    // time scale would have finished by now.
    world.RunFrames(200);
    EXPECT_TRUE(animator->GetBool(PlayerAnim::kStart));
    EXPECT_FALSE(player->gamestarted);
    // Only the 30 unpaused frames counted: the step lands 12 frames after resuming.
    ui->Resume();
    // Brings the counted frames to 30 + 11 = 41, one short of the 42 that make 0.7 s; the single
    // frame after this one completes the step.
    world.RunFrames(11);
    EXPECT_TRUE(animator->GetBool(PlayerAnim::kStart));
    world.Frame();
    EXPECT_FALSE(animator->GetBool(PlayerAnim::kStart));
}

// Every state hides the six state panels first, then shows its own; the screens outside the state
// machine are left alone except the header, which play hides and menu shows.
TEST_F(ScoreUITest, TheStateTable) {
    // One row of the table: the state entered, the state panels expected in the order
    // ShownStatePanels() lists them, whether ScoreMain is shown, and the advert requests in order.
    struct Case {
        UIState state;
        std::vector<std::string> shown;
        bool header;
        std::vector<std::string> ads;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> failure = {"ShowBanner(0)", "ShowInters()"};
    const std::vector<Case> cases = {
        {UIState::menu, {"Menu"}, true, none},
        {UIState::play, {"InGame"}, false, none},
        {UIState::fight, {"Fight"}, true, none},
        {UIState::victory, {"Win"}, true, {"ShowInters()", "ShowBigNative()"}},
        {UIState::death, {"dead"}, true, failure},
        {UIState::death1, {"dead1"}, true, failure},
        {UIState::Boss_death, {"dead"}, true, failure},
        {UIState::empty, {}, true, none},
    };
    StartUp();
    for (const Case& c : cases) {
        // Uses the state's number as an index into the names, so a failure names the state.
        SCOPED_TRACE(engine::EnumNames<UIState>::names[static_cast<size_t>(c.state)]);
        // Showing everything and clearing the requests before entering a state keeps rows
        // independent: leftovers from the previous state can neither satisfy nor spoil the checks.
        // Because the header starts shown, this test sees play hide it, while menu bringing it
        // back is covered by the next test.
        ShowAll();
        MineSDKManager::Instance(world).ClearRequests();
        ui->EnterUIState(c.state);
        EXPECT_EQ(ShownStatePanels(), c.shown);
        EXPECT_EQ(Shown("ScoreMain"), c.header);
        EXPECT_EQ(Ads(), c.ads);
        for (const char* other :
             {"Missions", "resume", "InSettings", "ShopCanvas", "chestpanel", "Keyspanel"}) {
            EXPECT_TRUE(Shown(other)) << other;
        }
    }
}

TEST_F(ScoreUITest, PlayRestoresTheCruisingSpeedAndMenuTheCoinBalance) {
    StartUp();
    panels["ScoreMain"]->SetActive(true);
    // A value other than kCruise, set after start-up, shows that play reads ThisSpeed when it is
    // entered and does not use a speed remembered earlier.
    follower->ThisSpeed = 6.5f;
    ui->EnterUIState(UIState::play);
    EXPECT_EQ(follower->speed, 6.5f);
    EXPECT_FALSE(Shown("ScoreMain"));

    // Saved after start-up, so 340 can reach the label only if entering the menu reads the balance
    // again. The header was hidden by play just before, so its return is the menu's doing.
    world.prefs().SetInt(SaveKeys::kCoins, 340);
    ui->EnterUIState(UIState::menu);
    EXPECT_EQ(mcount->text, "340");
    EXPECT_TRUE(Shown("ScoreMain"));
    EXPECT_TRUE(Shown("Menu"));
}

// Scene bindings pass the state as its number or its name; a number outside the table changes nothing.
TEST_F(ScoreUITest, StatesOutsideTheTableChangeNothing) {
    StartUp();
    ASSERT_TRUE(engine::CallOperation(*ui, "EnterUIState", std::string("Boss_death")));
    EXPECT_EQ(ShownStatePanels(), std::vector<std::string>{"dead"});
    ASSERT_TRUE(engine::CallOperation(*ui, "EnterUIState", int32_t{6}));
    EXPECT_EQ(ShownStatePanels(), std::vector<std::string>{"dead"});
    ShowAll();
    MineSDKManager::Instance(world).ClearRequests();
    // Real states hide the state panels first, and even empty would leave none shown. All six
    // still being shown therefore means the number was ignored before any panel was touched. The
    // call itself still succeeds.
    for (int32_t value : {-1, 8, 1000}) {
        ASSERT_TRUE(engine::CallOperation(*ui, "EnterUIState", value));
        EXPECT_EQ(ShownStatePanels().size(), 6u) << value;
    }
    EXPECT_TRUE(Ads().empty());
}

TEST_F(ScoreUITest, PauseAndResume) {
    StartUp();
    ui->EnterUIState(UIState::play);
    MineSDKManager::Instance(world).ClearRequests();
    // Stops the follower by hand so that the final check can tell whether Resume() restored the
    // speed: it must go from 0 back to 8, as on entering play.
    follower->speed = 0;

    ASSERT_TRUE(engine::CallOperation(*ui, "gamepause", {}));
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(ShownStatePanels().empty());
    EXPECT_TRUE(Shown("resume"));
    // Exactly these two, in this order; the requests were cleared after play was entered, so both
    // come from the pause.
    EXPECT_EQ(Ads(), (std::vector<std::string>{"ShowBanner(0)", "ShowInters()"}));

    ASSERT_TRUE(engine::CallOperation(*ui, "Resume", {}));
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(Shown("resume"));
    EXPECT_EQ(ShownStatePanels(), std::vector<std::string>{"InGame"});
    EXPECT_EQ(follower->speed, kCruise);
}

TEST_F(ScoreUITest, SettingsHideTheStatePanelsAndBackReturnsToTheMenu) {
    StartUp();
    ui->EnterUIState(UIState::play);
    ASSERT_TRUE(engine::CallOperation(*ui, "EnterSetting", {}));
    EXPECT_TRUE(ShownStatePanels().empty());
    EXPECT_TRUE(Shown("InSettings"));
    // Leaves the settings for the menu even though play was the state before them; the earlier
    // state is not restored.
    ASSERT_TRUE(engine::CallOperation(*ui, "BacktoMain", {}));
    EXPECT_FALSE(Shown("InSettings"));
    EXPECT_EQ(ShownStatePanels(), std::vector<std::string>{"Menu"});
}

TEST_F(ScoreUITest, MissionsShopCamerasAndCloseUp) {
    StartUp();
    ui->OpenMissions();
    EXPECT_TRUE(Shown("Missions"));
    EXPECT_TRUE(Shown("ScoreMain"));
    ui->closeMissions();
    EXPECT_FALSE(Shown("Missions"));
    EXPECT_TRUE(Shown("ScoreMain"));

    // The shop and main cameras swap as a pair, with the CustomPlayer object following the shop
    // camera. Calling with false must undo all three changes.
    ui->SHopCustom(true);
    EXPECT_TRUE(Shown("ShopCam"));
    EXPECT_FALSE(Shown("mainCam"));
    EXPECT_TRUE(Shown("CustomPlayer"));
    ui->SHopCustom(false);
    EXPECT_FALSE(Shown("ShopCam"));
    EXPECT_TRUE(Shown("mainCam"));
    EXPECT_FALSE(Shown("CustomPlayer"));

    // Makes sure the close-up camera is on beforehand; otherwise the check after camDisable would
    // pass without the call doing anything.
    ASSERT_TRUE(player->vcam_PlayerCloseup->gameObject().activeSelf());
    ASSERT_TRUE(engine::CallOperation(*ui, "camDisable", {}));
    EXPECT_FALSE(player->vcam_PlayerCloseup->gameObject().activeSelf());
}

// The shop opens over the menu through the shop camera; leaving it shows the menu again with the coin
// balance as saved, and only a logged-in channel user is shown adverts on the way out.
TEST_F(ScoreUITest, TheShopSwitchesScreensAndCameras) {
    for (bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn);
        // In the second pass the canvas is already active and start-up has run, so this changes
        // nothing; both passes work on the same screen manager.
        StartUp();
        OrbiSDKCallback::InitCallback(world).IsLogin = loggedIn;
        // Hidden first so that entering the shop has to show the header itself.
        panels["ScoreMain"]->SetActive(false);
        canvas->SetActive(true);
        ASSERT_TRUE(engine::CallOperation(*ui, "EnterShop", {}));
        for (auto [name, shown] : std::vector<std::pair<std::string, bool>>{{"ShopCanvas", true},
                                                                            {"ScoreMain", true},
                                                                            {"Menu", false},
                                                                            {"ShopCam", true},
                                                                            {"mainCam", false},
                                                                            {"CustomPlayer", true}}) {
            EXPECT_EQ(Shown(name), shown) << name;
        }
        EXPECT_TRUE(canvas->activeSelf());

        world.prefs().SetInt(SaveKeys::kCoins, 55);
        // Drops whatever was requested up to here, so the list compared below holds just what
        // leaving the shop asks for.
        MineSDKManager::Instance(world).ClearRequests();
        ASSERT_TRUE(engine::CallOperation(*ui, "ExitShop", {}));
        for (auto [name, shown] : std::vector<std::pair<std::string, bool>>{{"ShopCanvas", false},
                                                                            {"Menu", true},
                                                                            {"ShopCam", false},
                                                                            {"mainCam", true},
                                                                            {"CustomPlayer", false}}) {
            EXPECT_EQ(Shown(name), shown) << name;
        }
        EXPECT_EQ(mcount->text, "55");
        const std::vector<std::string> expected =
            loggedIn ? std::vector<std::string>{"ShowBanner(0)", "ShowInters()"} : std::vector<std::string>{};
        EXPECT_EQ(Ads(), expected);
    }
}

// The level-end unlock: with the level played a multiple of the period a locked dress or pair of shorts
// is granted, alternating; otherwise "LCurretNumber" records the period less one.
TEST_F(ScoreUITest, TheLevelEndUnlockGrantsALockedItemAndAlternates) {
    StartUp();
    engine::Prefs& prefs = world.prefs();
    // The level played is the saved number plus one: 2 + 1 = 3, which is not a multiple of 2, so
    // nothing is granted and 2 - 1 = 1 is recorded.
    prefs.SetInt(SaveKeys::kLevel, 2);  // level 3 played, period 2: nothing due
    ui->Unlock();
    EXPECT_EQ(prefs.GetInt(SaveKeys::kLCurretNumber), 1);
    EXPECT_TRUE(ui->GiveDress);
    ui->Unlocking = 0;
    // Level 3 + 1 = 4 would be due with a period of 2, so it is the period of 0 that prevents the
    // grant here. The value recorded is then 0 - 1 = -1.
    prefs.SetInt(SaveKeys::kLevel, 3);
    ui->Unlock();
    EXPECT_EQ(prefs.GetInt(SaveKeys::kLCurretNumber), -1) << "a period of 0 is never due";

    // Dresses 0 and 2 of three are unlocked already: the grant can only pick dress 1.
    prefs.SetInt(SaveKeys::Indexed(SaveKeys::kDressUnlockedPrefix, 0), 1);
    prefs.SetInt(SaveKeys::Indexed(SaveKeys::kDressUnlockedPrefix, 2), 1);
    ui->GiveFrom(true, 3);
    EXPECT_EQ(prefs.GetInt(SaveKeys::Indexed(SaveKeys::kDressUnlockedPrefix, 1)), 1);
    // The alternation is saved in the form start-up reads: 1 goes with GiveDress being false, 0
    // with it being true.
    EXPECT_EQ(prefs.GetInt(SaveKeys::kDressGiver), 1);
    EXPECT_FALSE(ui->GiveDress);
    // Every dress unlocked: nothing changes, not even the alternation.
    ui->GiveDress = true;
    ui->GiveFrom(true, 3);
    EXPECT_TRUE(ui->GiveDress);

    // Shorts: each grant takes another locked pair until none is left.
    std::set<int> granted;
    // Four grants over three pairs: the set holds 1, 2, 3 and again 3 entries. Collecting them in
    // a set keeps the check independent of which locked pair is picked first.
    for (int i = 0; i < 4; ++i) {
        ui->GiveDress = false;
        ui->GiveFrom(false, 3);
        for (int k = 0; k < 3; ++k) {
            if (prefs.GetInt(SaveKeys::Indexed(SaveKeys::kShortUnlockedPrefix, k))) granted.insert(k);
        }
        EXPECT_EQ(granted.size(), static_cast<size_t>(std::min(i + 1, 3)));
        // GiveDress was reset to false above, so true means that this round granted something. In
        // the fourth round nothing is left and it stays false, while the saved value keeps the 0
        // from the earlier grants.
        EXPECT_EQ(ui->GiveDress, i < 3);
        EXPECT_EQ(prefs.GetInt(SaveKeys::kDressGiver), 0);
    }
}

TEST_F(ScoreUITest, QuitAsksTheDeviceToQuit) {
    StartUp();
    ASSERT_FALSE(engine::Device::Of(world).quitRequested());
    ui->QuitGame();
    EXPECT_TRUE(engine::Device::Of(world).quitRequested());
}

TEST_F(ScoreUITest, ASecondScreenManagerNeverReplacesALiveOne) {
    StartUp();
    ASSERT_EQ(ScoreUI::instance(world).get(), ui);
    ScoreUI* second = world.CreateObject("Second").AddComponent<ScoreUI>();
    EXPECT_EQ(ScoreUI::instance(world).get(), ui);

    // Once the first one is gone, the next one created registers.
    world.Destroy(canvas);
    // The registration is checked after a frame has let the destruction take effect. The slot is
    // then empty: the second manager, turned away earlier, does not move up into it.
    world.Frame();
    EXPECT_FALSE(ScoreUI::instance(world));
    ScoreUI* third = world.CreateObject("Third").AddComponent<ScoreUI>();
    EXPECT_EQ(ScoreUI::instance(world).get(), third);
    EXPECT_NE(second, third);
}

// Going home reloads the game scene (build index 1) afresh at normal speed, and the new scene's screen
// manager registers in place of the old one.
TEST(ScoreUISceneTest, GoingHomeReloadsTheGameSceneAndItsManagerRegistersAfresh) {
    // Declared before the world, so the folder outlives the world that loads scenes from it.
    scenetest::ContentFolder content;
    content.Write("scenes/build.json", R"({"scenes": ["start", "game"]})");
    content.Scene("start", R"({"objects": []})");
    // The spare manager comes after the canvas, so the scene itself contains a second ScoreUI; the
    // canvas's one is expected to be registered after both the first load and the reload.
    content.Scene("game", R"({"objects": [
        {"name": "MainCanvas", "components": [{"type": "ScoreUI", "MCount": {"path": "MainCanvas/MCount"}}],
         "children": [{"name": "MCount", "components": [{"type": "Text"}]}]},
        {"name": "Spare", "components": [{"type": "ScoreUI"}]}
    ]})");
    engine::World world(content.Options());
    // LoadSceneNow returns an optional that is empty on success, hence the check for false.
    ASSERT_FALSE(world.LoadSceneNow(1));
    GameObject* canvas = world.Find("MainCanvas");
    ASSERT_NE(canvas, nullptr);
    ScoreUI* first = canvas->GetComponent<ScoreUI>();
    EXPECT_EQ(ScoreUI::instance(world).get(), first);

    world.prefs().SetInt(SaveKeys::kCoins, 75);
    // Stands for leaving from a paused game; without the reset in BackHome() the reloaded scene
    // would start frozen.
    world.time().timeScale = 0;
    first->BackHome();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // The time scale is restored within the call, but the scene change is looked for after the
    // next frame. From then on the old canvas and manager pointers are stale, so the objects are
    // looked up again by name.
    world.Frame();
    EXPECT_EQ(world.sceneBuildIndex(), 1);
    GameObject* reloaded = world.Find("MainCanvas");
    ASSERT_NE(reloaded, nullptr);
    ScoreUI* fresh = reloaded->GetComponent<ScoreUI>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ScoreUI::instance(world).get(), fresh);
    // The 75 coins were saved after the first load, so the label shows that the new manager ran
    // its own start-up.
    EXPECT_EQ(fresh->MCount->text, "75");
}

}  // namespace
