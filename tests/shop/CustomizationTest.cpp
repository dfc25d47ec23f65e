// The saved choices on the character and on the shop preview: the five gates, stale indexes, the shared
// material list, the override controller made once, the preview's two-second play, and leaving the shop.
#include <gtest/gtest.h>

#include "flow/ScoreUI.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "player/PlayerController.h"
#include "sdk/MineSDKManager.h"
#include "shop/ShopScene.h"

namespace {

using namespace shoptest;

class CustomizationTest : public ::testing::Test, protected ShopScene {
protected:
    // The clip a slot of the animator plays now.
    static engine::AnimationClipRef Slot(const engine::Animator& a, std::string_view slot) {
        // An animator has no override controller until a clip has been replaced. Without one, the
        // clip comes from the base controller, which is also the expected value for choices that
        // were not applied.
        const auto& over = a.overrideController();
        return over ? over->GetClip(slot) : a.controller()->FindClip(slot);
    }
    std::vector<bool> HatsShown(const Rig& rig) const {
        std::vector<bool> out;
        for (GameObject* h : rig.hats) out.push_back(h->activeSelf());
        return out;
    }
};

// Each choice has its own gate: HAT goes with ActivatedGame, KICK with ActivatedGame1, VICTORY
// with ActivatedGame2, Dress_mat with ActivatedGame3 and Short_mat with ActivatedGame4. A gate is
// open only at the value 1, so 2 counts as closed. An index outside its list changes nothing: with
// four hats, 4 and -1 both leave the hats as they were.
TEST_F(CustomizationTest, EachChoiceAppliesOnlyWhenItsGateIsOneAndItsIndexFitsItsList) {
    struct Case {
        const char* what;
        std::map<std::string, int32_t> saved;
        std::vector<bool> hats;  // on both models
        int dress, shorts;       // index into Dresses, -1: the layout's own look
        int kick, victory;       // index into the clip lists, -1: not replaced
    };
    const std::vector<Case> cases = {
        {"fresh install", {}, {false, true, false, false}, -1, -1, -1, -1},
        {"hat index 0 without its gate", {{"HAT", 0}}, {false, true, false, false}, -1, -1, -1, -1},
        {"third hat", {{"HAT", 2}, {"ActivatedGame", 1}}, {false, false, true, false}, -1, -1, -1, -1},
        {"gate 2 is not 1", {{"HAT", 2}, {"ActivatedGame", 2}}, {false, true, false, false}, -1, -1, -1, -1},
        {"stale hat index keeps the hats",
         {{"HAT", 4}, {"ActivatedGame", 1}},
         {false, true, false, false},
         -1,
         -1,
         -1,
         -1},
        {"negative hat index",
         {{"HAT", -1}, {"ActivatedGame", 1}},
         {false, true, false, false},
         -1,
         -1,
         -1,
         -1},
        {"shorts share the dress list",
         {{"Short_mat", 3}, {"ActivatedGame4", 1}, {"Dress_mat", 1}, {"ActivatedGame3", 1}},
         {false, true, false, false},
         1,
         3,
         -1,
         -1},
        {"stale material index",
         {{"Dress_mat", 4}, {"ActivatedGame3", 1}},
         {false, true, false, false},
         -1,
         -1,
         -1,
         -1},
        {"kick and pose",
         {{"KICK", 4}, {"ActivatedGame1", 1}, {"VICTORY", 5}, {"ActivatedGame2", 1}},
         {false, true, false, false},
         -1,
         -1,
         4,
         5},
        {"stale kick, pose without gate",
         {{"KICK", 5}, {"ActivatedGame1", 1}, {"VICTORY", 1}},
         {false, true, false, false},
         -1,
         -1,
         -1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, since saved choices and materials from an earlier case would
        // otherwise carry over. The second hat is a useful default because a skipped choice then
        // looks different both from hat 0 being chosen and from all hats being hidden.
        ShopScene s;
        // The layout shows the second hat on both models.
        s.player.hats[1]->SetActive(true);
        s.preview.hats[1]->SetActive(true);
        // The choices are saved before StartUp because the start is what reads and applies them.
        for (const auto& [key, value] : c.saved) s.world.prefs().SetInt(key, value);
        s.StartUp();
        for (const Rig* rig : {&s.player, &s.preview}) {
            EXPECT_EQ(HatsShown(*rig), c.hats);
            // A material still null shows that the choice was skipped. Dress and shorts both index
            // Dresses, so "shorts share the dress list" expects entries 1 and 3 of the same list.
            EXPECT_EQ(rig->dress->sharedMaterial, c.dress < 0 ? nullptr : s.look->Dresses[c.dress]);
            EXPECT_EQ(rig->shorts->sharedMaterial, c.shorts < 0 ? nullptr : s.look->Dresses[c.shorts]);
        }
        const engine::Animator& a = *s.player.animator;
        EXPECT_EQ(Slot(a, "Kick"),
                  c.kick < 0 ? a.controller()->FindClip("Kick") : s.look->KickAnimClips[c.kick]);
        EXPECT_EQ(Slot(a, "Victory"),
                  c.victory < 0 ? a.controller()->FindClip("Victory") : s.look->VictoryAnim_Clips[c.victory]);
        // The preview never plays a kick or a pose at its start.
        EXPECT_FALSE(s.custom->go);
    }
}

TEST_F(CustomizationTest, TheOverrideIsMadeOnceAndASecondChoiceReplacesTheFirst) {
    world.prefs().SetInt(SaveKeys::kKick, 1);
    world.prefs().SetInt(SaveKeys::kActivatedGame1, 1);
    StartUp();
    // Kept so that the pointer can be compared after the second choice. A new controller per
    // choice would also pass the clip check, but not the comparison.
    const auto over = player.animator->overrideController();
    ASSERT_NE(over, nullptr);
    world.prefs().SetInt(SaveKeys::kKick, 3);
    // Applies the saved choices again, as leaving the shop does. The Kick slot moves from clip 1
    // to clip 3 inside the controller that already exists.
    look->Everything();
    EXPECT_EQ(player.animator->overrideController(), over);
    EXPECT_EQ(over->GetClip("Kick"), look->KickAnimClips[3]);
}

TEST_F(CustomizationTest, ThePreviewPlaysAChosenClipForALittleOverTwoSeconds) {
    world.prefs().SetInt(SaveKeys::kVictory, 2);
    world.prefs().SetInt(SaveKeys::kActivatedGame2, 1);
    StartUp();
    custom->ChangeVictoryAnimation();
    EXPECT_TRUE(custom->go);
    EXPECT_TRUE(preview.animator->GetBool("Start"));
    // The preview plays whatever was chosen through one slot named "Custom", and the "Start" flag
    // of its animator runs while the clip is shown.
    EXPECT_EQ(preview.animator->overrideController()->GetClip("Custom"), look->VictoryAnim_Clips[2]);
    world.RunFrames(60);
    // A second request inside the two seconds restarts nothing: the timer goes on.
    custom->ChangeVictoryAnimation();
    // Sixty frames are one second. Had the second request restarted the timer, it would read close
    // to 0 here.
    EXPECT_NEAR(custom->timer(), 1.0f, 0.02f);
    // That makes 121 frames since the first request, just over two seconds, and the clip is still
    // playing. Two frames later it has stopped, the flag is down and the timer is back at 0 for
    // the next request.
    world.RunFrames(61);
    EXPECT_TRUE(preview.animator->GetBool("Start"));
    world.RunFrames(2);
    EXPECT_FALSE(preview.animator->GetBool("Start"));
    EXPECT_FALSE(custom->go);
    EXPECT_EQ(custom->timer(), 0);
}

// Kick 2 is saved and fits its list, but ActivatedGame1 was never set, so the request must leave
// both the go flag and the animator untouched.
TEST_F(CustomizationTest, APreviewRequestWithoutItsGatePlaysNothing) {
    world.prefs().SetInt(SaveKeys::kKick, 2);
    StartUp();
    custom->ChangeKickAnimation();
    EXPECT_FALSE(custom->go);
    EXPECT_FALSE(preview.animator->GetBool("Start"));
}

// A player who presses A or K keeps their coins and keys; a development run gets the fixed values.
TEST_F(CustomizationTest, TheDevelopmentKeysSetCoinsAndKeysOnlyInADevelopmentRun) {
    struct Case {
        bool dev;
        int32_t coins, keys;
    };
    for (Case c : {Case{false, 37, 1}, Case{true, PlayerCustomization::kDevCoins, PlayerCustomization::kDevKeys}}) {
        SCOPED_TRACE(c.dev);
        // Both cases share one world, so coins and keys are put back to 37 and 1 first. In the
        // plain run these same numbers must survive the key presses.
        world.prefs().SetInt(SaveKeys::kCoins, 37);
        world.prefs().SetInt(SaveKeys::kKeys, 1);
        // DevKeysOn hands back a reference to the switch, so assigning to the call turns the keys
        // on or off for this world.
        PlayerCustomization::DevKeysOn(world) = c.dev;
        StartUp();
        engine::Input& input = engine::Input::Of(world);
        input.PushKeyDown(engine::KeyCode::A);
        world.Frame();
        EXPECT_EQ(Coins(), c.coins);
        input.PushKeyDown(engine::KeyCode::K);
        world.Frame();
        EXPECT_EQ(Key(SaveKeys::kKeys), c.keys);
        // Both keys are released and given a frame, so that the next case's key-down counts as a
        // new press and not as a key still held.
        input.PushKeyUp(engine::KeyCode::A);
        input.PushKeyUp(engine::KeyCode::K);
        world.Frame();
    }
}

// The screen manager's half of the shop: entering switches to the shop camera and the preview, leaving
// switches back and dresses the running character with every saved choice.
class LeavingTheShopTest : public CustomizationTest {
protected:
    // Puts the screen manager on a canvas that stays inactive until every reference is set, so its
    // start code finds them all. The PlayerController goes on the same object as the character's
    // look, which lets the manager reach the look through its player reference.
    LeavingTheShopTest() {
        GameObject& canvas = world.CreateObject("MainCanvas");
        canvas.SetActive(false);
        ui = canvas.AddComponent<ScoreUI>();
        ui->MainCanvas = engine::Ref(&canvas);
        ui->player = engine::Ref(look->gameObject().AddComponent<PlayerController>());
        // Pairs each object's name with the ScoreUI field that refers to it, so one loop can
        // create and link all five. A further field of this kind needs just another row.
        for (auto [name, field] : std::vector<std::pair<const char*, engine::Ref<GameObject> ScoreUI::*>>{
                 {"Menu", &ScoreUI::Menu},
                 {"ShopCanvas", &ScoreUI::ShopCanvas},
                 {"ScoreMain", &ScoreUI::ScoreMain},
                 {"mainCam", &ScoreUI::mainCam},
                 {"ShopCam", &ScoreUI::ShopCam}}) {
            ui->*field = engine::Ref(&world.CreateObject(name, &canvas.transform()));
        }
        // Starts in the state before a visit, with the shop and its camera off and the menu and
        // main camera on. The switches checked after EnterShop are then real changes.
        ui->ShopCanvas->SetActive(false);
        ui->ShopCam->SetActive(false);
        ui->CustomPlayer = engine::Ref(&custom->gameObject());
        ui->MCount =
            engine::Ref(world.CreateObject("MCount", &canvas.transform()).AddComponent<engine::Text>());
        canvas.SetActive(true);
    }
    ScoreUI* ui = nullptr;
};

TEST_F(LeavingTheShopTest, LeavingAppliesEveryCosmeticToTheCharacter) {
    look->gameObject().SetActive(true);
    ui->EnterShop();
    EXPECT_TRUE(ui->ShopCanvas->activeSelf());
    EXPECT_TRUE(ui->ShopCam->activeSelf());
    EXPECT_FALSE(ui->mainCam->activeSelf());
    EXPECT_TRUE(custom->gameObject().activeSelf());
    EXPECT_FALSE(ui->Menu->activeSelf());

    // Enough for five full prices. The five choices below cost three prices in all, so the counter
    // has to show 2 * kPrice after leaving.
    world.prefs().SetInt(SaveKeys::kCoins, 5 * kPrice);
    hat.object->GetComponent<HatButton>()->ButtonClicked();
    dress.object->GetComponent<DressButton>()->ButtonClicked();
    shorts.object->GetComponent<ShortButton>()->ButtonClicked();
    kick.object->GetComponent<KickButton>()->K2();
    poseButton->V4();
    // The hat is bought but the running character does not wear it yet. Choices made inside the
    // shop reach the character when ExitShop applies them.
    EXPECT_FALSE(player.hats[1]->activeSelf());

    ui->ExitShop();
    // The indexes follow the buttons used: hat 1, dress 2, shorts 3, kick 2 through K2 and pose 4
    // through V4. All five must arrive in the single pass made on leaving, the materials from the
    // shared list and both clips in the same override controller.
    EXPECT_EQ(HatsShown(player), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(player.dress->sharedMaterial, look->Dresses[2]);
    EXPECT_EQ(player.shorts->sharedMaterial, look->Dresses[3]);
    EXPECT_EQ(player.animator->overrideController()->GetClip("Kick"), look->KickAnimClips[2]);
    EXPECT_EQ(player.animator->overrideController()->GetClip("Victory"), look->VictoryAnim_Clips[4]);
    EXPECT_EQ(ui->MCount->text, std::to_string(2 * kPrice));
    EXPECT_FALSE(ui->ShopCanvas->activeSelf());
    EXPECT_TRUE(ui->mainCam->activeSelf());
    EXPECT_FALSE(custom->gameObject().activeSelf());
    EXPECT_TRUE(ui->Menu->activeSelf());
    // Without a logged-in channel user no advert is asked for.
    EXPECT_TRUE(MineSDKManager::Instance(world).requests().empty());
}

}  // namespace
