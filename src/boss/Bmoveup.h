// The ragdoll boss fighter: the boss fight of Enemy_Boss with a boss whose bones carry rigid bodies and
// colliders, a steeper launch, a trail that stretches behind the flying boss, a pay-out from its own
// total, a shorter boss table and an operation that wipes every save.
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
class Collider;
class RigidBody;
class Slider;
class Text;
struct Collision;
}  // namespace engine
class ScoreUI;
class PlayerController;
class PHealth;

class Bmoveup : public engine::Component {
public:
    struct BossRow {
        float scale = 1;
        float maxGrow = 0;
        float GrowtokillBoss = 0;
    };
    // The row for a level (by level number mod 5); nothing on the levels that end without a fight.
    static std::optional<BossRow> RowFor(int32_t currentlevel);

    // The ragdoll boss is dead; its own flag, apart from Enemy_Boss's. Start-up clears it and nothing in
    // the game sets it: a level that uses this fighter raises it.
    struct Shared {
        bool isdead = false;
    };
    static bool& isdead(engine::World& w) { return w.Statics<Shared>().isdead; }

    engine::Ref<engine::Animator> Banim;
    engine::Ref<engine::GameObject> pivot;
    float FMtimer = 0;
    float timer = 0;
    bool SpdUp = false;
    engine::Ref<ScoreUI> UiScore;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> deathCanvas;
    engine::Ref<engine::GameObject> Claim;
    engine::Ref<engine::Text> Total;
    engine::Ref<engine::Text> GrowText;
    engine::Ref<engine::Text> CoinTxt;
    engine::Ref<engine::Text> BossStregth;
    engine::Ref<engine::Slider> ChestSlider;
    engine::Ref<engine::Text> KeyCount;
    // What the claims pay.
    int32_t total = 0;
    engine::Ref<engine::RigidBody> rigidbody;
    bool Playerdead = false;
    engine::Ref<engine::GameObject> StartPosition;
    float start = 0;
    engine::Prefab PSLevelWon;
    engine::Ref<engine::GameObject> camDupli;
    engine::Ref<engine::GameObject> TapTapText;
    engine::Ref<engine::GameObject> End_target;
    std::vector<engine::Prefab> BossMolds;
    bool HitFloor = false;
    // The trail is stretching.
    bool ColorFollow = false;
    // The trail; its local z scale grows while the boss flies.
    engine::Ref<engine::GameObject> color_Follow;
    // The boss has hit the environment and the result sequence is under way.
    bool FinalHit = false;
    // The burst where the flying boss comes down.
    engine::Prefab landingBurst;

    engine::Ref<engine::GameObject> boss;
    engine::Vec3 Offset{0, 0, 0};
    bool Deathafter = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& c) override;

    void LoadBoss();
    void spawn(int32_t num);
    void setAnimControls();
    // Ragdoll on: the animator stops, the bones' bodies move under physics and their colliders count.
    void ToggleRagdoll(bool state);
    void SpeedUp();
    int32_t ShowScore() const;
    void Death();
    void LoadSceneClaimCoins();
    void loadthescene();
    void Load();
    // Every save goes; the game then starts as on a fresh install.
    void clearall();
    void ResetBoss();
    void CamChanges_Boss(bool thisbool);

    engine::Sequence Fight();
    engine::Sequence WaitAfterDead();
    engine::Sequence wait(float t);
    engine::Sequence BossDeathAnim();
    engine::Sequence Bosswon();
    engine::Sequence RacDollDelay();

    const std::vector<engine::Ref<engine::RigidBody>>& ragdollBodies() const { return ragdollbodies; }
    const std::vector<engine::Ref<engine::Collider>>& ragdollColliders() const { return ragdollcolliders; }

private:
    // The landing burst waits for the ragdoll to come down to the ground the fight's body met.
    void LandingBurst();
    bool burstPending_ = false;
    float groundY_ = 0;
    float burstWait_ = 0;

    std::vector<engine::Ref<engine::RigidBody>> ragdollbodies;
    std::vector<engine::Ref<engine::Collider>> ragdollcolliders;

    PlayerController* Runner() const;
    PHealth* RunnerHealth() const;
    void SetBossBool(std::string_view name, bool value);
    void SetRagdollKinematic(bool kinematic);
    void FillResult();
    // Pays `total` this many times, saves the level and reloads; only the panel's first claim gets here.
    void PayClaim(int32_t times);
    bool claimed_ = false;
    void FinishResult();
};
