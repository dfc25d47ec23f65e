// What the two boss fighters (Enemy_Boss and the ragdoll Bmoveup) have in common: the fields of the
// fight and of the result panel, the runner they fight, the boss they spawn from their templates, the
// result panel's labels and pay-out, the claim that pays once, and the camera and bonus-level resets.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/scene/Resources.h"
#include "player/RunFight.h"

namespace engine {
class Animator;
class RigidBody;
class Slider;
class Text;
}  // namespace engine
class RunScreens;
class PlayerController;
class PHealth;

class BossFighterBase : public RunFighter {
public:
    // The spawned boss's animator (the first animator among this object's children).
    engine::Ref<engine::Animator> Banim;
    // The spawned boss's hip bone, "BOSS/Root/Hips".
    engine::Ref<engine::GameObject> pivot;
    // Seconds between boss attacks.
    float FMtimer = 0;
    float timer = 0;
    // The attack clock is running.
    bool SpdUp = false;
    engine::Ref<RunScreens> UiScore;
    // The player runner's object (runner, player health bar, the character's animator below it).
    engine::Ref<engine::GameObject> player;
    // The result panel and its widgets.
    engine::Ref<engine::GameObject> deathCanvas;
    engine::Ref<engine::GameObject> Claim;  // carries the claim button
    engine::Ref<engine::Text> Total;
    engine::Ref<engine::Text> GrowText;
    engine::Ref<engine::Text> CoinTxt;
    // Shows the multiplier, then the pay-out.
    engine::Ref<engine::Text> BossStregth;
    engine::Ref<engine::Slider> ChestSlider;  // 0..1
    engine::Ref<engine::Text> KeyCount;
    int32_t total = 0;
    engine::Ref<engine::RigidBody> rigidbody;
    // The boss has beaten the player: taps do no damage while it is set.
    bool Playerdead = false;
    // Its local z is where the flight measurement starts.
    engine::Ref<engine::GameObject> StartPosition;
    float start = 0;
    engine::Prefab PSLevelWon;
    engine::Ref<engine::GameObject> camDupli;
    engine::Ref<engine::GameObject> TapTapText;
    engine::Ref<engine::GameObject> End_target;
    std::vector<engine::Prefab> BossMolds;
    bool HitFloor = false;

    // Set by the component itself.
    engine::Ref<engine::GameObject> boss;
    engine::Vec3 Offset{0, 0, 0};
    bool Deathafter = false;

    // Spawns the level's boss, clears the fighter's boss-dead flag and marks where the flight starts.
    void Start() override;

    virtual void LoadBoss() = 0;
    void spawn(int32_t num);
    void SpeedUp();
    // The flight multiplier: one more for every 46 units this object has flown past `start`.
    virtual int32_t ShowScore() const;
    void Load();
    void CamChanges_Boss(bool thisbool);

    virtual engine::Sequence Fight() = 0;

    bool& playerDown() override { return Playerdead; }
    bool& attackClock() override { return SpdUp; }
    FightResultPanel resultPanel() override;

protected:
    // The fighter's own boss-dead flag, kept across scene loads.
    virtual bool& BossDead() = 0;
    // The class name the data errors give.
    virtual std::string_view FighterName() const = 0;

    PlayerController* Runner() const;
    PHealth* RunnerHealth() const;
    // The boss animator is missing on levels whose layout has no boss: its parameters are then skipped.
    void SetBossBool(std::string_view name, bool value);

    // In a bonus level the runner starts big and there is no boss: true when that is so.
    bool ScaleRunnerForBonus();
    // The level played: the loader's, or without one saved "Level" + 1.
    int32_t CurrentLevel();
    void SetRunnerThresholds(float maxGrow, float GrowtokillBoss);
    // The boss animator, with its death pose cleared.
    void FindBossAnimator();
    // The hips and their offset from this object.
    void FindPivot();

    // The labels, the chest progress and the keys of the result panel.
    void FillResult();
    // The result panel's last step after a flight: the panel, the pay-out of multiplier × scores on both
    // labels, the claim button pressable and the runner's camera off.
    void FinishResult();
    // The panel's pay-out after the every-fifth-level death: (grow + coins) × 15.
    void ShowDeathPayout();
    void HideRunnerCam();
    // The death-animation ending; `dragonDeath` also sets that pose, `dupliCam` shows the duplicate
    // camera before the unlock.
    engine::Sequence DeathAnim(bool dragonDeath, bool dupliCam);

    // In a bonus level: the hammer shown and the boss's children gone; true when that is so.
    bool ResetBonusLevel();

    // The result panel pays once: whichever claim comes first pays, saves and reloads.
    bool claimed() const { return claimed_; }
    void PayOnce(int64_t coins, bool advanceLevel);

private:
    bool claimed_ = false;
};
