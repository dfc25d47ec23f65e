// A bot that plays the campaign the way a person does: it looks at the scene (object positions, names,
// tags, active flags, sizes and the UI's text) and answers with touches only, tapping a button where it is
// drawn once nothing covers it. It presses Start, steers toward fruit of the kind it last ran through and
// around hazards and wrong fruit, goes through walls only when big enough, taps through the fight, waits
// for the result panel, presses the claim control and starts the next level. A chest screen shown at a
// level's start is played first: one chest per key, then its claim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace engine {
class RectTransform;
}

namespace bot {

// What one level came to, read off the screen and, after the claim, the save.
struct LevelReport {
    int64_t level = 0;
    std::string layout = "-";
    std::string theme = "-";
    std::string ending;  // boss, wall run, hammer, death, stuck
    std::string fruit = "-", coins = "-", keys = "-", payout = "-";
    long long frames = 0;
    int64_t savedCoins = 0, savedLevel = 0, savedBonus = 0;
    bool won = false;
};

// The report as one line of text.
std::string FormatReport(const LevelReport& report);

class Bot {
public:
    explicit Bot(engine::World& world);

    // Looks at the scene as the last frame left it and queues the input for the next one. Call once
    // before each World::Frame.
    void Step();
    // The report of a level that ended since the last call.
    std::optional<LevelReport> TakeReport();

    // What the bot is doing, for tests and the log.
    enum class Phase { Menu, Run, Fight, Result, Claimed, Over };
    Phase phase() const { return phase_; }
    // The fruit kind the bot steers for ("" until it has run through a changer; a goat always counts).
    const std::string& fruitKind() const { return kind_; }
    // The lateral offset it steers to, in the path's frame.
    float target() const { return target_; }

private:
    enum class Kind { Fruit, Changer, Coin, Key, Gate, Hazard, Wall, Swordsman, Marker, Shield };
    // What a thing's distance ahead reads before the bot has measured it.
    static constexpr float kUnseen = 1e9f;
    // What it reads once it is gone and counted.
    static constexpr float kCounted = -1e9f;
    struct Thing {
        engine::Ref<engine::GameObject> object;
        Kind kind;
        std::string tag;
        float lastAhead = kUnseen;
        // It sweeps across to the middle of the track (a crusher's jaw).
        bool sweeps = false;
    };

    void Rescan();
    void NewLevel();
    void Steer();
    void PickTarget();
    // In a gun fight: the finger goes down on the fire button and stays there. False when no fire button
    // shows.
    bool HoldFire();
    void Tap();
    void Lift();
    // Plays the chest screen while it is shown; false once it is gone.
    bool VisitChests();
    // Taps the button where it is drawn; false when it cannot be tapped this frame.
    bool Press(engine::GameObject& button);
    static engine::Vec2 CentreOf(const engine::RectTransform& rect);
    // Puts finger 0 down at `at` on the button, unless something else is drawn on top there.
    bool FingerDownOn(engine::GameObject& button, engine::Vec2 at);
    void Finish(const std::string& ending, bool won);
    void ReadResult();
    // How a won level ended: the bonus level's hammer, a wall run, else the boss fight.
    std::string Ending() const;
    bool Shown(const engine::Ref<engine::GameObject>& object) const;
    float PlayerScale() const;

    engine::World& world_;
    Phase phase_ = Phase::Menu;
    long long frame_ = 0;       // frames this level, from its first frame
    long long phaseFrame_ = 0;  // the level frame its phase began
    long long lastScan_ = 0;
    // The level's objects the bot looks at.
    engine::Ref<engine::GameObject> player_;
    bool hadPlayer_ = false;
    engine::Ref<engine::GameObject> startButton_, fightPanel_;
    // The claim controls (their panel is the result screen) and the death panels.
    std::vector<engine::Ref<engine::GameObject>> claims_, deathPanels_;
    // The close controls of dialogs drawn over the game (tutorial popups, adverts).
    std::vector<engine::Ref<engine::GameObject>> closes_;
    // The chest screen, its chests, its claim control and the chests tapped on this visit.
    engine::Ref<engine::GameObject> chestPanel_, chestClaim_;
    std::vector<engine::Ref<engine::GameObject>> chests_;
    std::vector<const engine::GameObject*> tappedChests_;
    std::vector<Thing> things_;
    float leftLimit_ = -4, rightLimit_ = 4;
    bool sawWallRun_ = false, sawHammer_ = false, fought_ = false;
    std::string kind_;
    float target_ = 0;
    // The finger: down or not, where, and what the last move did to the runner.
    bool fingerDown_ = false;
    bool tapUp_ = false;
    engine::Vec2 finger_{0, 0};
    float lastMove_ = 0;
    float lastX_ = 0;
    float gain_ = 0.01f;  // lateral units a pixel of finger moves the runner; learnt as it plays
    LevelReport report_;
    std::optional<LevelReport> done_;
};

}  // namespace bot
