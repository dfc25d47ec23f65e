// The screen manager of the game scene: which panels show (menu, heads-up display, fight prompt, win,
// the two failure panels, pause, settings, missions, shop), the start of a run from the menu, pause and
// resume through the global time scale, going home or replaying the level, the shop camera switch, and the
// run's key count.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/World.h"
#include "platform/scene/ReflectionFwd.h"

namespace engine {
class Button;
class Text;
}
class PlayerController;
class PathFollower;
class EnterShop;

// The screen states, entered through ScoreUI::EnterUIState.
enum class UIState : int32_t {
    menu = 0,
    play = 1,
    fight = 2,
    victory = 3,
    death = 4,
    death1 = 5,
    Boss_death = 6,
    empty = 7
};

// Scene data and bindings may name the states.
namespace engine {
template <>
struct EnumNames<UIState> {
    static constexpr std::array<std::string_view, 8> names{"menu",  "play",   "fight",      "victory",
                                                           "death", "death1", "Boss_death", "empty"};
};
}  // namespace engine

class ScoreUI : public engine::Component {
public:
    // The registered screen manager; a second one never replaces a live one.
    struct Shared {
        engine::Ref<ScoreUI> instance;
        // The restart control asked for the scene again: its run starts without the menu.
        bool replay = false;
    };
    static engine::Ref<ScoreUI>& instance(engine::World& w) { return w.Statics<Shared>().instance; }

    engine::Ref<PlayerController> player;
    engine::Ref<PathFollower> pathfollower;
    engine::Ref<engine::Text> MCount;     // coin balance on the menu
    engine::Ref<engine::Text> GrowCount;  // written by the runner
    engine::Ref<engine::Text> CoinCount;  // written by the runner
    // The six state panels.
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::GameObject> InGame;
    engine::Ref<engine::GameObject> Fight;
    engine::Ref<engine::GameObject> Win;
    engine::Ref<engine::GameObject> dead;   // death and Boss_death
    engine::Ref<engine::GameObject> dead1;  // death1
    // Screens outside the state machine.
    engine::Ref<engine::GameObject> Missions;
    engine::Ref<engine::GameObject> ScoreMain;
    engine::Ref<engine::GameObject> resume;
    engine::Ref<engine::GameObject> InSettings;
    engine::Ref<engine::GameObject> MainCanvas;
    engine::Ref<engine::GameObject> ShopCanvas;
    engine::Ref<engine::GameObject> WatchAd;
    engine::Ref<engine::GameObject> KillBoss;
    // The shop screen, whose dress and shorts lists the level-end unlock picks from.
    engine::Ref<::EnterShop> SHOP;
    // Every this many levels the level-end unlock gives a dress or shorts.
    int32_t Unlocking = 2;
    engine::Ref<engine::GameObject> mainCam;
    engine::Ref<engine::GameObject> ShopCam;
    engine::Ref<engine::GameObject> CustomPlayer;
    int32_t currentLevel = 0;
    engine::Ref<engine::GameObject> TapTapText;
    engine::Ref<engine::GameObject> chestpanel;
    engine::Ref<engine::GameObject> Keyspanel;
    // Keys held in this level: saved "Keys" at start, +1 per key picked up, spent by the chest screen.
    int32_t Keys = 0;
    // The next level-end unlock gives a dress (true) or shorts (false).
    bool GiveDress = true;
    // The menu's start control: a replayed level presses it itself, so its run starts as any other does.
    engine::Ref<engine::Button> StartButton;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // The menu's start control: the start sequence, and the banner.
    void OnStart();
    // The character's start animations 0.7 s apart, then the play screen.
    engine::Sequence turnRun();
    void EnterUIState(UIState uIState);
    // Hides the six state panels and nothing else.
    void reset();
    void SHopCustom(bool enter);
    // The menu's shop control and the shop's back control; leaving dresses the character anew.
    void EnterShop();
    void ExitShop();
    void gamepause();
    void Resume();
    void BackHome();
    // The failure screens' restart control: the level being played again at once. The same layout in
    // the same theme is stored as the replay ("Restart" with "restartedlvl" and "restartedthm"; in the
    // bonus level, the bonus level is due again), the scene reloads and its run starts without the menu.
    void RestartLevel();
    void QuitGame();
    void camDisable();
    void EnterSetting();
    void BacktoMain();
    void OpenMissions();
    void closeMissions();
    // The chest screen shows for exactly three keys.
    void CheckLoad();
    void showChest(bool check);
    // The level-end unlock: every `Unlocking` levels a dress or shorts not yet unlocked is granted, once
    // per level however often the fight asks. The player owns and wears it as if bought, and the next
    // menu names it.
    void Unlock();
    // The two halves of a due grant: a dress or shorts not yet unlocked.
    void GIVE_DRESS();
    void GIVE_SHORT();
    // A grant among `itemCount` dresses (or shorts): one still locked, picked at random, is unlocked and
    // the next grant gives the other kind; its index, or none when every item is unlocked already (and
    // nothing changes).
    std::optional<int32_t> GiveFrom(bool dress, int32_t itemCount);

private:
    // The picked item of the shop's list becomes the player's, and the next menu says so.
    void HandOver(const std::vector<engine::Ref<engine::Button>>& items, std::optional<int32_t> picked);
    // The next menu's word on what the last level-end unlock gave.
    engine::Sequence ShowUnlockNotice(std::string title);

    bool firstEnabled_ = false;
    // A level's win grants once, however often its fight asks.
    bool granted_ = false;
};
