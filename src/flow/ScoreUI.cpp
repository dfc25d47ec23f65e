#include "flow/ScoreUI.h"

#include <string>

#include "economy/SaveKeys.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/ui/Text.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"
#include "sdk/MineSDKManager.h"

GOBBLE_REGISTER(ScoreUI) {
    type.Field("player", &ScoreUI::player)
        .Field("pathfollower", &ScoreUI::pathfollower)
        .Field("MCount", &ScoreUI::MCount)
        .Field("GrowCount", &ScoreUI::GrowCount)
        .Field("CoinCount", &ScoreUI::CoinCount)
        .Field("Menu", &ScoreUI::Menu)
        .Field("InGame", &ScoreUI::InGame)
        .Field("Fight", &ScoreUI::Fight)
        .Field("Win", &ScoreUI::Win)
        .Field("dead", &ScoreUI::dead)
        .Field("dead1", &ScoreUI::dead1)
        .Field("Missions", &ScoreUI::Missions)
        .Field("ScoreMain", &ScoreUI::ScoreMain)
        .Field("resume", &ScoreUI::resume)
        .Field("InSettings", &ScoreUI::InSettings)
        .Field("MainCanvas", &ScoreUI::MainCanvas)
        .Field("ShopCanvas", &ScoreUI::ShopCanvas)
        .Field("WatchAd", &ScoreUI::WatchAd)
        .Field("KillBoss", &ScoreUI::KillBoss)
        .Field("Unlocking", &ScoreUI::Unlocking)
        .Field("mainCam", &ScoreUI::mainCam)
        .Field("ShopCam", &ScoreUI::ShopCam)
        .Field("CustomPlayer", &ScoreUI::CustomPlayer)
        .Field("currentLevel", &ScoreUI::currentLevel)
        .Field("TapTapText", &ScoreUI::TapTapText)
        .Field("chestpanel", &ScoreUI::chestpanel)
        .Field("Keyspanel", &ScoreUI::Keyspanel)
        .Field("Keys", &ScoreUI::Keys)
        .Field("GiveDress", &ScoreUI::GiveDress)
        .Op("OnStart", &ScoreUI::OnStart)
        .Op("EnterUIState", &ScoreUI::EnterUIState)
        .Op("reset", &ScoreUI::reset)
        .Op("SHopCustom", &ScoreUI::SHopCustom)
        .Op("gamepause", &ScoreUI::gamepause)
        .Op("Resume", &ScoreUI::Resume)
        .Op("BackHome", &ScoreUI::BackHome)
        .Op("QuitGame", &ScoreUI::QuitGame)
        .Op("camDisable", &ScoreUI::camDisable)
        .Op("OpenMissions", &ScoreUI::OpenMissions)
        .Op("closeMissions", &ScoreUI::closeMissions)
        .Op("CheckLoad", &ScoreUI::CheckLoad)
        .Op("showChest", &ScoreUI::showChest)
        .Op("Unlock", &ScoreUI::Unlock);
}

namespace {

// The game scene's build index: going home reloads it afresh.
constexpr int kGameScene = 1;
constexpr float kStartStepSeconds = 0.7f;

// A panel the layout left unset is skipped rather than dereferenced.
void Show(const engine::Ref<engine::GameObject>& panel, bool on) {
    if (engine::GameObject* p = panel.get()) p->SetActive(on);
}

}  // namespace

void ScoreUI::Awake() {
    if (!instance(world())) instance(world()) = this;
}

void ScoreUI::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    const engine::Prefs& prefs = world().prefs();
    Keys = prefs.GetInt(SaveKeys::kKeys);
    currentLevel = prefs.GetInt(SaveKeys::kLevel);
    if (engine::Text* t = MCount.get()) t->text = std::to_string(prefs.GetInt(SaveKeys::kCoins));
    CheckLoad();
    Show(ScoreMain, true);
    GiveDress = prefs.GetInt(SaveKeys::kDressGiver) == 0;
}

void ScoreUI::OnStart() {
    StartSequence(turnRun());
    MineSDKManager::Instance(world()).ShowBanner("0");
}

engine::Sequence ScoreUI::turnRun() {
    if (PlayerController* p = player.get()) p->startRun();
    co_await engine::WaitSeconds{kStartStepSeconds};
    reset();
    if (PlayerController* p = player.get()) p->endturn();
    co_await engine::WaitSeconds{kStartStepSeconds};
    if (PlayerController* p = player.get()) {
        p->run();
        p->gamestarted = true;
    }
    EnterUIState(UIState::play);
}

void ScoreUI::EnterUIState(UIState uIState) {
    const auto value = static_cast<int32_t>(uIState);
    if (value < static_cast<int32_t>(UIState::menu) || value > static_cast<int32_t>(UIState::empty)) return;
    reset();
    MineSDKManager& ads = MineSDKManager::Instance(world());
    switch (uIState) {
        case UIState::menu:
            Show(Menu, true);
            Show(ScoreMain, true);
            if (engine::Text* t = MCount.get())
                t->text = std::to_string(world().prefs().GetInt(SaveKeys::kCoins));
            break;
        case UIState::play:
            Show(InGame, true);
            Show(ScoreMain, false);
            // The follower was stopped on the menu (or by a death); the run goes on at cruising speed.
            if (PathFollower* f = pathfollower.get()) f->speed = f->ThisSpeed;
            break;
        case UIState::fight:
            Show(Fight, true);
            break;
        case UIState::victory:
            Show(Win, true);
            ads.ShowInters();
            ads.ShowBigNative();
            break;
        case UIState::death:
        case UIState::Boss_death:
            Show(dead, true);
            ads.ShowBanner("0");
            ads.ShowInters();
            break;
        case UIState::death1:
            Show(dead1, true);
            ads.ShowBanner("0");
            ads.ShowInters();
            break;
        case UIState::empty:
            break;
    }
}

void ScoreUI::reset() {
    Show(Menu, false);
    Show(InGame, false);
    Show(Fight, false);
    Show(Win, false);
    Show(dead, false);
    Show(dead1, false);
}

void ScoreUI::SHopCustom(bool enter) {
    Show(ShopCam, enter);
    Show(mainCam, !enter);
    Show(CustomPlayer, enter);
}

void ScoreUI::gamepause() {
    world().time().timeScale = 0;
    reset();
    Show(resume, true);
    MineSDKManager& ads = MineSDKManager::Instance(world());
    ads.ShowBanner("0");
    ads.ShowInters();
}

void ScoreUI::Resume() {
    world().time().timeScale = 1;
    Show(resume, false);
    EnterUIState(UIState::play);
}

void ScoreUI::BackHome() {
    world().time().timeScale = 1;
    world().LoadScene(kGameScene);
}

void ScoreUI::QuitGame() {
    engine::Device::Of(world()).Quit();
}

void ScoreUI::camDisable() {
    PlayerController* p = player.get();
    if (!p) return;
    if (engine::VirtualCamera* cam = p->vcam_PlayerCloseup.get()) cam->gameObject().SetActive(false);
}

void ScoreUI::OpenMissions() {
    Show(Missions, true);
    Show(ScoreMain, true);
}

void ScoreUI::closeMissions() {
    Show(Missions, false);
    Show(ScoreMain, true);
}

void ScoreUI::CheckLoad() {
    Show(chestpanel, Keys == 3);
}

void ScoreUI::showChest(bool check) {
    Show(chestpanel, check);
}

void ScoreUI::Unlock() {
    engine::Prefs& prefs = world().prefs();
    int64_t levelPlayed = static_cast<int64_t>(prefs.GetInt(SaveKeys::kLevel)) + 1;
    // A period of 0 never makes a grant due.
    bool due = Unlocking != 0 && levelPlayed % Unlocking == 0;
    if (!due) {
        prefs.SetInt(SaveKeys::kLCurretNumber, Unlocking == INT32_MIN ? INT32_MIN : Unlocking - 1);
        return;
    }
    // The grant picks among the shop's dresses or shorts; without the shop's lists there is nothing to
    // pick, and the alternation stays where it is.
}
