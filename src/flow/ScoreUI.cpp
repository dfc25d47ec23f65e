/*
 * Keeps the six state panels exclusive: EnterUIState hides them all, then shows the one for the
 * new state, while settings, pause, shop, missions and chest screens are switched by their own
 * methods. A restart spans a scene reload: RestartLevel saves what to replay and sets the world's
 * replay flag, which the next manager's Start consumes. A level-end grant runs from Unlock through
 * GiveFrom, which picks and saves, to HandOver, which gives the item and leaves a notice for a
 * later manager's first enable.
 */
#include "flow/ScoreUI.h"

#include "shop/EnterShop.h"

#include <string>
#include <vector>

#include "audio/AudioManager_New.h"
#include "economy/SaveKeys.h"
#include "flow/LoadLevel.h"
#include "flow/ShowTipsText.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/services/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"
#include "player/PlayerCustomization.h"
#include "sdk/MineSDKManager.h"
#include "sdk/OrbiSDKCallback.h"
#include "shop/EnterShop.h"
#include "shop/WearableButton.h"

GOBBLE_REGISTER(ScoreUI) {
    GOBBLE_FIELD(player);
    GOBBLE_FIELD(pathfollower);
    GOBBLE_FIELD(MCount);
    GOBBLE_FIELD(GrowCount);
    GOBBLE_FIELD(CoinCount);
    GOBBLE_FIELD(Menu);
    GOBBLE_FIELD(InGame);
    GOBBLE_FIELD(Fight);
    GOBBLE_FIELD(Win);
    GOBBLE_FIELD(dead);
    GOBBLE_FIELD(dead1);
    GOBBLE_FIELD(Missions);
    GOBBLE_FIELD(ScoreMain);
    GOBBLE_FIELD(resume);
    GOBBLE_FIELD(InSettings);
    GOBBLE_FIELD(MainCanvas);
    GOBBLE_FIELD(ShopCanvas);
    GOBBLE_FIELD(WatchAd);
    GOBBLE_FIELD(KillBoss);
    GOBBLE_FIELD(SHOP);
    GOBBLE_FIELD(Unlocking);
    GOBBLE_FIELD(mainCam);
    GOBBLE_FIELD(ShopCam);
    GOBBLE_FIELD(CustomPlayer);
    GOBBLE_FIELD(currentLevel);
    GOBBLE_FIELD(TapTapText);
    GOBBLE_FIELD(chestpanel);
    GOBBLE_FIELD(Keyspanel);
    GOBBLE_FIELD(Keys);
    GOBBLE_FIELD(GiveDress);
    GOBBLE_FIELD(StartButton);
    GOBBLE_OP(OnStart);
    GOBBLE_OP(EnterUIState);
    GOBBLE_OP(reset);
    GOBBLE_OP(SHopCustom);
    GOBBLE_OP(EnterShop);
    GOBBLE_OP(ExitShop);
    GOBBLE_OP(gamepause);
    GOBBLE_OP(Resume);
    GOBBLE_OP(BackHome);
    GOBBLE_OP(RestartLevel);
    GOBBLE_OP(QuitGame);
    GOBBLE_OP(camDisable);
    GOBBLE_OP(EnterSetting);
    GOBBLE_OP(BacktoMain);
    GOBBLE_OP(OpenMissions);
    GOBBLE_OP(closeMissions);
    GOBBLE_OP(CheckLoad);
    GOBBLE_OP(showChest);
    GOBBLE_OP(Unlock);
    GOBBLE_OP(GIVE_DRESS);
    GOBBLE_OP(GIVE_SHORT);
}

namespace {

// The game scene's build index: going home reloads it afresh.
constexpr int kGameScene = 1;
// Waited twice by turnRun, so the play screen comes about 1.4 s after the start control.
constexpr float kStartStepSeconds = 0.7f;
// How long the next menu tells of a dress or shorts the last level gave.
constexpr float kUnlockNoticeSeconds = 3;

}  // namespace

void ScoreUI::Awake() {
    // Registration happens here because Start compares itself with the registered manager.
    if (!instance(world())) instance(world()) = engine::Ref(this);
}

void ScoreUI::OnEnable() {
    // A later enable must not run this again: it would put Keys back to the saved count and lose
    // the keys picked up in this level.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    const engine::Prefs& prefs = world().prefs();
    Keys = SaveKeys::HeldKeys(prefs.GetInt(SaveKeys::kKeys));
    currentLevel = prefs.GetInt(SaveKeys::kLevel);
    if (engine::Text* t = MCount.get()) t->text = std::to_string(prefs.GetInt(SaveKeys::kCoins));
    // Needs Keys, so it must stay after the read above.
    CheckLoad();
    engine::SetActiveIfLive(ScoreMain, true);
    // The saved value tells the kind given last: GiveFrom stores 1 after a dress, which makes
    // shorts next, and 0 after shorts.
    GiveDress = prefs.GetInt(SaveKeys::kDressGiver) == 0;
    // HasKey is asked first because HandOver may store a notice without a title. The key is
    // deleted before the message starts, so one grant is told of once.
    if (prefs.HasKey(SaveKeys::kUnlockNotice)) {
        std::string title = prefs.GetString(SaveKeys::kUnlockNotice);
        world().prefs().DeleteKey(SaveKeys::kUnlockNotice);
        StartSequence(ShowUnlockNotice(std::move(title)));
    }
}

// The title is taken by value, so the sequence owns it after OnEnable has returned.
engine::Sequence ScoreUI::ShowUnlockNotice(std::string title) {
    // The message label may start after the screens.
    co_await engine::WaitEndOfFrame{};
    ShowTipsText* tips = ShowTipsText::instance(world()).get();
    if (!tips) co_return;
    tips->Show("新装扮  NEW: " + (title.empty() ? std::string("outfit") : title), kUnlockNoticeSeconds);
}

void ScoreUI::Start() {
    bool& replay = world().Statics<Shared>().replay;
    // Only the registered manager takes the request, and it clears the flag before anything else,
    // so one restart skips the menu once.
    if (!replay || instance(world()).get() != this) return;
    replay = false;
    // A chest screen due at this start comes first; the menu then starts the run as usual.
    if (chestpanel && chestpanel->activeSelf()) return;
    engine::Button* start = StartButton.get();
    // With no start button, or when Click reports false, the run is started directly.
    if (!start || !start->Click()) OnStart();
    engine::SetActiveIfLive(Menu, false);
}

void ScoreUI::OnStart() {
    StartSequence(turnRun());
    MineSDKManager::Instance(world()).ShowBanner("0");
}

// Panels are hidden and the turn ends after 0.7 s; running and the play state follow after another
// 0.7 s. The player is looked up anew after each wait, since it may have gone in the meantime.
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
    // A value outside 0 to 7 is refused before reset, so the present screen stays up instead of
    // leaving none.
    if (value < static_cast<int32_t>(UIState::menu) || value > static_cast<int32_t>(UIState::empty)) return;
    reset();
    MineSDKManager& ads = MineSDKManager::Instance(world());
    switch (uIState) {
        case UIState::menu:
            engine::SetActiveIfLive(Menu, true);
            // ScoreMain is not among the panels reset hides, so the menu and play states set it
            // themselves.
            engine::SetActiveIfLive(ScoreMain, true);
            if (engine::Text* t = MCount.get())
                t->text = std::to_string(world().prefs().GetInt(SaveKeys::kCoins));
            break;
        case UIState::play:
            engine::SetActiveIfLive(InGame, true);
            engine::SetActiveIfLive(ScoreMain, false);
            // The follower was stopped on the menu (or by a death); the run goes on at cruising speed.
            if (PathFollower* f = pathfollower.get()) f->speed = f->ThisSpeed;
            break;
        case UIState::fight:
            engine::SetActiveIfLive(Fight, true);
            break;
        case UIState::victory:
            engine::SetActiveIfLive(Win, true);
            ads.ShowInters();
            ads.ShowBigNative();
            break;
        case UIState::death:
        case UIState::Boss_death:
            engine::SetActiveIfLive(dead, true);
            ads.ShowBanner("0");
            ads.ShowInters();
            break;
        case UIState::death1:
            engine::SetActiveIfLive(dead1, true);
            ads.ShowBanner("0");
            ads.ShowInters();
            break;
        // The reset above has already done the work: no state panel shows.
        case UIState::empty:
            break;
    }
}

// Pause, settings, shop, missions and chest screens stay as they are; whoever opens one has to
// close it.
void ScoreUI::reset() {
    engine::SetActiveIfLive(Menu, false);
    engine::SetActiveIfLive(InGame, false);
    engine::SetActiveIfLive(Fight, false);
    engine::SetActiveIfLive(Win, false);
    engine::SetActiveIfLive(dead, false);
    engine::SetActiveIfLive(dead1, false);
}

void ScoreUI::SHopCustom(bool enter) {
    engine::SetActiveIfLive(ShopCam, enter);
    engine::SetActiveIfLive(mainCam, !enter);
    engine::SetActiveIfLive(CustomPlayer, enter);
}

void ScoreUI::EnterShop() {
    SHopCustom(true);
    engine::SetActiveIfLive(ShopCanvas, true);
    engine::SetActiveIfLive(MainCanvas, true);
    engine::SetActiveIfLive(ScoreMain, true);
    engine::SetActiveIfLive(Menu, false);
}

// Undoes EnterShop without going through EnterUIState, so the coin text is refreshed here from the
// saved balance. The banner and interstitial are asked for only while logged in.
void ScoreUI::ExitShop() {
    SHopCustom(false);
    engine::SetActiveIfLive(MainCanvas, true);
    engine::SetActiveIfLive(ShopCanvas, false);
    engine::SetActiveIfLive(Menu, true);
    if (engine::Text* t = MCount.get()) t->text = std::to_string(world().prefs().GetInt(SaveKeys::kCoins));
    if (OrbiSDKCallback::InitCallback(world()).IsLogin) {
        MineSDKManager& ads = MineSDKManager::Instance(world());
        ads.ShowBanner("0");
        ads.ShowInters();
    }
    PlayerController* p = player.get();
    if (PlayerCustomization* look = p ? p->gameObject().GetComponent<PlayerCustomization>() : nullptr)
        look->Everything();
}

// The resume screen is shown after reset and lies outside it. The time scale stays 0 until Resume
// or BackHome puts it back to 1.
void ScoreUI::gamepause() {
    world().time().timeScale = 0;
    reset();
    engine::SetActiveIfLive(resume, true);
    MineSDKManager& ads = MineSDKManager::Instance(world());
    ads.ShowBanner("0");
    ads.ShowInters();
}

void ScoreUI::Resume() {
    world().time().timeScale = 1;
    engine::SetActiveIfLive(resume, false);
    // Entering play also sets the follower to its cruising speed, whatever its speed was before
    // the pause.
    EnterUIState(UIState::play);
}

void ScoreUI::BackHome() {
    // The time scale belongs to the world, not to the scene, so a restart or return from pause
    // would otherwise begin with time stopped.
    world().time().timeScale = 1;
    world().LoadScene(kGameScene);
}

void ScoreUI::RestartLevel() {
    engine::World& w = world();
    engine::Prefs& prefs = w.prefs();
    {
        // The inner block ends the batch before the scene reload is requested.
        engine::PrefsBatch batch(prefs);
        if (LoadLevel::isBonus(w)) {
            prefs.SetInt(SaveKeys::kBonusLevelCount, 0);
        } else if (const LoadLevel* loader = LoadLevel::instance(w).get()) {
            prefs.SetInt(SaveKeys::kRestart, 1);
            // The layout number is saved, not the level number: beyond the fixed campaign the
            // layout is drawn at random, and the level number alone would not bring the same one
            // back.
            prefs.SetInt(SaveKeys::kRestartedLvl, loader->ThisLevelNumber);
            prefs.SetInt(SaveKeys::kRestartedThm, loader->currentTheme);
        }
    }
    // Must be set before the reload; it lives in the world's statics, so the new scene's manager
    // can read it.
    w.Statics<Shared>().replay = true;
    BackHome();
}

void ScoreUI::QuitGame() {
    engine::Device::Of(world()).Quit();
}

void ScoreUI::camDisable() {
    PlayerController* p = player.get();
    if (!p) return;
    if (engine::VirtualCamera* cam = p->vcam_PlayerCloseup.get()) cam->gameObject().SetActive(false);
}

void ScoreUI::EnterSetting() {
    reset();
    // The sliders show the saved volumes before the screen appears.
    if (AudioManager_New* audio = AudioManager_New::instance(world()).get()) audio->Updateslider();
    engine::SetActiveIfLive(InSettings, true);
}

void ScoreUI::BacktoMain() {
    // Settings are outside reset, so entering the menu state would not hide them.
    engine::SetActiveIfLive(InSettings, false);
    EnterUIState(UIState::menu);
}

void ScoreUI::OpenMissions() {
    engine::SetActiveIfLive(Missions, true);
    engine::SetActiveIfLive(ScoreMain, true);
}

void ScoreUI::closeMissions() {
    engine::SetActiveIfLive(Missions, false);
    engine::SetActiveIfLive(ScoreMain, true);
}

void ScoreUI::CheckLoad() {
    // Any other count also closes a chest screen that is already open.
    engine::SetActiveIfLive(chestpanel, Keys == 3);
}

void ScoreUI::showChest(bool check) {
    engine::SetActiveIfLive(chestpanel, check);
}

void ScoreUI::Unlock() {
    engine::Prefs& prefs = world().prefs();
    // The saved level is one behind the level played. With Unlocking at 2, a saved 3 gives 4 and a
    // grant is due; a saved 2 gives 3 and none is. The 64-bit sum cannot overflow at the largest
    // saved level.
    int64_t levelPlayed = static_cast<int64_t>(prefs.GetInt(SaveKeys::kLevel)) + 1;
    // A period of 0 never makes a grant due.
    bool due = Unlocking != 0 && levelPlayed % Unlocking == 0;
    if (!due) {
        // Subtracting 1 from INT32_MIN would overflow, so that value is stored unchanged.
        prefs.SetInt(SaveKeys::kLCurretNumber, Unlocking == INT32_MIN ? INT32_MIN : Unlocking - 1);
        return;
    }
    if (granted_) return;
    // Set before the grant, so a repeated call cannot pick a second item even when this one found
    // nothing to give.
    granted_ = true;
    if (GiveDress) {
        GIVE_DRESS();
    } else {
        GIVE_SHORT();
    }
}

void ScoreUI::GIVE_DRESS() {
    // The shop screen's dress list is what the grant picks from; without the shop there is nothing to pick.
    const ::EnterShop* shop = SHOP.get();
    if (!shop) return;
    HandOver(shop->Dress_buttons, GiveFrom(true, static_cast<int32_t>(shop->Dress_buttons.size())));
}

void ScoreUI::GIVE_SHORT() {
    const ::EnterShop* shop = SHOP.get();
    if (!shop) return;
    HandOver(shop->Short_buttons, GiveFrom(false, static_cast<int32_t>(shop->Short_buttons.size())));
}

void ScoreUI::HandOver(const std::vector<engine::Ref<engine::Button>>& items, std::optional<int32_t> picked) {
    if (!picked) return;
    // The index is in range because GiveFrom was given this same list's size.
    engine::Button* item = items[static_cast<size_t>(*picked)].get();
    WearableButton* wear = item ? item->gameObject().GetComponent<WearableButton>() : nullptr;
    if (!wear) {
        // GiveFrom has already saved the unlock by now; the item is not put on and no notice is
        // left.
        engine::Log::Error(gameObject().name + ": ScoreUI.SHOP item " + std::to_string(*picked) +
                           " has no dress or shorts button; the grant stays unlocked only");
        return;
    }
    wear->Grant();
    // The title is read from the item's child called Name. Without one the notice is still stored,
    // and ShowUnlockNotice falls back to a general word.
    engine::Transform* name = item->transform().Find("Name");
    engine::Text* title = name ? name->gameObject().GetComponent<engine::Text>() : nullptr;
    world().prefs().SetString(SaveKeys::kUnlockNotice, title ? title->text : std::string());
}

std::optional<int32_t> ScoreUI::GiveFrom(bool dress, int32_t itemCount) {
    engine::World& w = world();
    engine::Prefs& prefs = w.prefs();
    const std::string_view prefix = dress ? SaveKeys::kDressUnlockedPrefix : SaveKeys::kShortUnlockedPrefix;
    std::vector<int32_t> locked;
    for (int32_t i = 0; i < itemCount; ++i) {
        if (prefs.GetInt(SaveKeys::Indexed(prefix, i)) == 0) locked.push_back(i);
    }
    // Leaving before the writes keeps the kind of the next grant as it was.
    if (locked.empty()) return std::nullopt;
    // The draw is a position in the locked list, not an item index: with items 0 and 2 of four
    // unlocked, the list holds 1 and 3, and position 1 means item 3.
    const int32_t picked = locked[w.random().Range(0, static_cast<int32_t>(locked.size()))];
    // The picked item is unlocked for good, so a later grant picks another.
    prefs.SetInt(SaveKeys::Indexed(prefix, picked), 1);
    prefs.SetInt(SaveKeys::kDressGiver, dress ? 1 : 0);
    // Kept in step with the value just saved, which the next scene's manager reads.
    GiveDress = !dress;
    return picked;
}
