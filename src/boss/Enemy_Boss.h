// The boss fighter on the boss-fight object at the end of an ordinary level: it picks the level's boss
// by level number, strikes the player at a fixed interval, dies by a knock-back flight or (every fifth
// level) a death animation, fills the result panel and pays out the claim.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/scene/Resources.h"

namespace engine {
class Animator;
class RigidBody;
class Slider;
class Text;
}  // namespace engine
class ScoreUI;
class PlayerController;
class PHealth;

class Enemy_Boss : public engine::Component {
public:
    // One row of the boss table, chosen by level number mod 100.
    struct BossRow {
        // Template index; kRandomMold draws one of the ordinary bosses.
        int32_t mold = 0;
        float scale = 1;
        float maxGrow = 0;
        float GrowtokillBoss = 0;
        int32_t mGrow = 0;
        int32_t mGrow1 = 0;
        bool Deathafter = false;
    };
    static constexpr int32_t kRandomMold = -1;
    static constexpr int32_t kBigBossMold = 9;
    static constexpr int32_t kOrdinaryMolds = 8;
    // The row for a level; nothing on the levels that end without a fight.
    static std::optional<BossRow> RowFor(int32_t currentlevel);

    // The boss is dead. Shared by the whole game and kept across scene loads: the next boss start-up
    // clears it, the boss health bar sets it.
    struct Shared {
        bool isdead = false;
    };
    static bool& isdead(engine::World& w) { return w.Statics<Shared>().isdead; }

    // The spawned boss's animator (the first animator among this object's children).
    engine::Ref<engine::Animator> Banim;
    // The spawned boss's hip bone, "BOSS/Root/Hips".
    engine::Ref<engine::GameObject> pivot;
    // Seconds between boss attacks.
    float FMtimer = 0;
    float timer = 0;
    // The attack clock is running.
    bool SpdUp = false;
    engine::Ref<ScoreUI> UiScore;
    // The player runner's object (runner, player health bar, the character's animator below it).
    engine::Ref<engine::GameObject> player;
    // The result panel and its widgets.
    engine::Ref<engine::GameObject> deathCanvas;
    engine::Ref<engine::GameObject> Claim;  // carries the claim button
    engine::Ref<engine::Text> Total;
    engine::Ref<engine::Text> GrowText;
    engine::Ref<engine::Text> CoinTxt;
    // Shows the multiplier, then the pay-out; the claims read the coins to pay from it.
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
    // Boss templates: 0..7 the ordinary bosses, 9 the big boss.
    std::vector<engine::Prefab> BossMolds;
    bool HitFloor = false;

    // Set by the component itself.
    engine::Ref<engine::GameObject> boss;
    engine::Vec3 Offset{0, 0, 0};
    bool Deathafter = false;
    int32_t mGrow = 0;   // flight seconds when the player is not fully grown
    int32_t mGrow1 = 0;  // flight seconds when the player is fully grown
    bool returnDead = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void LoadBoss();
    void spawn(int32_t num);
    void setAnimControls();
    void SpeedUp();
    // The flight multiplier: one more for every 46 units this object has flown past `start`.
    int32_t ShowScore() const;
    void Death();
    // The result panel pays once: whichever claim comes first (the plain one, the double one, however
    // many fingers or rewarded answers reach it) pays, saves and reloads; later ones do nothing.
    void OnClaimEvevt();
    void LoadSceneClaimCoins();
    void loadthescene();
    void Load();
    void ResetBoss();
    void CamChanges_Boss(bool thisbool);

    engine::Sequence Fight();
    engine::Sequence WaitAfterDead(float Growing);
    engine::Sequence wait(float t);
    engine::Sequence BossDeathAnim();
    engine::Sequence Bosswon();

private:
    PlayerController* Runner() const;
    PHealth* RunnerHealth() const;
    // The boss animator is missing on levels whose layout has no boss: its parameters are then skipped.
    void SetBossBool(std::string_view name, bool value);
    // The labels, the chest progress and the keys of the result panel.
    void FillResult();
    void MakeClaimInteractable();
    // The pay-out written on the multiplier label; nothing (with an error line) when it is not a number.
    std::optional<int32_t> LabelAmount() const;
    // Pays the label once, or twice for the double claim, saves the level and reloads; only the first
    // claim of the panel gets here.
    void PayClaim(bool twice);

    bool claimed_ = false;
};
