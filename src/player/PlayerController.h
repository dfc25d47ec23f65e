// The player runner: carried along the level's path by its follower, dragged sideways between two clamp
// points, growing with what it eats; it owns the run's cameras, jump physics, ground test, superman
// timer, body turns, the growth outline, the start-of-run hooks, the effect spawners and the vibration.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "level/LevelRunner.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Outline.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Sequence.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Resources.h"
#include "player/PathFollower.h"
#include "player/RunFight.h"

class PHealth;
class RunScreens;

class PlayerController : public LevelRunner {
public:
    // The fruit kinds; a fruit's tag is one of these names.
    enum class PlayerCollect {
        Apple = 0,
        Banana = 1,
        G_Apple = 2,
        PineApple = 3,
        Strawberry = 4,
        WaterMelon = 5
    };
    static const char* CollectName(PlayerCollect kind);

    // Kept by the world across scene loads.
    struct Shared {
        engine::Ref<PlayerController> instance;
        bool Vib = false;
    };
    // The one player of the game scene; a second player never replaces a live one.
    static engine::Ref<PlayerController>& instance(engine::World& w) { return w.Statics<Shared>().instance; }
    // Vibration permission, set and cleared by the contact handlers and the blow sequences.
    static bool& Vib(engine::World& w) { return w.Statics<Shared>().Vib; }

    engine::Touch touch;
    engine::Ref<PathFollower> pathFollower;
    engine::Ref<engine::RigidBody> playerRigidbody;
    engine::Ref<engine::Animator> Bruiseranim;
    engine::Ref<engine::GameObject> Boss;
    engine::Ref<PHealth> Health;
    engine::Ref<FightBar> castlHealth;
    engine::Ref<RunScreens> scoreUI;
    engine::Ref<engine::GameObject> Gun;
    bool jump = false;
    bool jump2 = false;
    bool JumpAnim = false;
    engine::Ref<engine::GameObject> GroundCheck;
    float lowJumpmultliplier = 2.0f;
    engine::Ref<engine::Animator> boss;
    bool OnWallhit = false;
    engine::Ref<engine::GameObject> ParticleTransform;
    engine::Prefab PS1, PS2, PS3, PS4, PS5, PS6;
    engine::Prefab coinFx;
    engine::Prefab HammerEfx;
    engine::Prefab deathEffect;
    engine::Ref<engine::GameObject> Hammer_BonusLevel_Transform;
    engine::Ref<engine::GameObject> Hammer_BonusLevel_Transform1;
    engine::Ref<engine::GameObject> Hammer_BonusLevel_Transform2;
    engine::Ref<engine::Animator> HammerButtonON;
    bool gamestarted = false;
    float movementspeed = 0;
    engine::Ref<engine::GameObject> LeftClamp;
    engine::Ref<engine::GameObject> RightClamp;
    float Grow = 0.1f;
    float maxGrow = 2.0f;
    float minGrow = 0.5f;
    float GrowtokillBoss = 1.3f;
    std::vector<engine::Ref<engine::GameObject>> SpawnLevelPoints;
    bool PlayerHit = false;
    bool waitPAnim = false;
    int32_t CoinScore = 0;
    int32_t GrowScore = 0;
    float speed = 0;
    int32_t animcount = 0;
    engine::Ref<engine::VirtualCamera> vcam1;
    engine::Ref<engine::VirtualCamera> vcam2;
    engine::Ref<engine::VirtualCamera> vcamLeft;
    engine::Ref<engine::VirtualCamera> vcamRight;
    engine::Ref<engine::VirtualCamera> vcam_PlayerCloseup;
    bool cam3P = true;
    engine::Ref<engine::GameObject> WinLevel;
    bool playerdead = false;
    bool trans = false;
    float trans_speed = 0;
    bool bossdead = false;
    bool isFiring = false;
    float SupermanTime = 0;
    float SM_Timer = 0;
    bool SuperManEffect = false;
    std::string Colordoor;
    bool turnLeft = false;
    bool turnRight = false;
    bool turnNorm = false;
    engine::Ref<engine::GameObject> TapTapText;
    engine::Ref<engine::GameObject> End;
    engine::Ref<engine::GameObject> GunEnd;
    engine::Ref<engine::Outline> hb;
    bool targetOn = false;
    bool WallMove = false;
    // The fruit kind that makes the player grow; empty until one is chosen.
    std::string Name;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Contacts with the level's tagged objects.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;

    void startRun();
    void endturn();
    void run();
    void Swirl();
    void deathParticleFX();
    void HammerPEffect();
    void GunShooting();
    void Vibration();
    void wallhitt();
    void PlayerSpawn();

    // The revive and reward hooks the death and result screens are bound to.
    void WatchAdCallback();
    void WatchAd();
    void RespwanDead();
    void BossKill_Ad();
    // The revive inside the boss fight, paid by a rewarded video: its reward runs BossKill_Ad.
    void BossKillAdCallback();
    void Claim2X();
    // The actions run when a rewarded video is granted. They hold weak handles: a target gone by then (a
    // scene load in between) drops the action with an error line.
    std::function<void()> ReviveReward();
    std::function<void()> ClaimReward();
    std::function<void()> FightReviveReward();
    // The boss has knocked the runner down in the fight (its fighter's Playerdead).
    bool BeatenInTheFight() const;

    // The timed sequences: deaths, short poses, the landing, the fight's blows and the two endings that
    // fill the result panel. CheckHealthofObstracle may be started on another component (a colour door).
    engine::Sequence CheckHealth();
    engine::Sequence CheckHealthofObstracle() override;
    const std::string& doorColour() const override { return Colordoor; }
    engine::Sequence HoleTrap();
    engine::Sequence Soldier_playerDeath();
    engine::Sequence StumbleWaiting();
    engine::Sequence Waiting();
    engine::Sequence JumpAnimation();
    engine::Sequence CheckWallHit();
    engine::Sequence Damage();
    engine::Sequence Shoot();
    engine::Sequence KilltheBoss();
    engine::Sequence FinalHammerHit();
    engine::Sequence WallBreaking();

    // The wait before the wall-run stops and the victory pose: fixed for some levels (by level number
    // mod 100, data/tables/wallrun.json), random otherwise.
    static std::optional<float> WallRunWait(engine::World& world, int32_t currentlevel);

    float scale() const { return transform().localScale().x; }

    // How far below the track a falling runner is given up for dead.
    static constexpr float kFallDepth = 4.0f;
    bool FallenOffTheTrack() const;

    // The special views the contacts load into vcam2 (values not listed in a preset stay as they were).
    enum class CameraPreset { PathView, BossView, GunView, BonusView };
    void ApplyCameraPreset(CameraPreset preset);

private:
    void Steering();
    void Glide();
    void Turn(float yaw);
    engine::GameObject* SpawnEffect(const engine::Prefab& effect, engine::Vec3 position,
                                    engine::Quat rotation, bool parented = true);
    // A copy of an effect at the anchor point plus `offset`, unrotated.
    void SpawnAtAnchor(const engine::Prefab& effect, engine::Vec3 offset, bool parented = true);
    void PlayEffect(engine::GameObject* copy);
    void GrowBy(float amount);
    void EatRightFruit(engine::GameObject& fruit);
    // A wrong fruit or a small soldier: shrink unless in superman mode, effects, sound, and it is gone.
    void Squash(engine::GameObject& thing, engine::Vec3 splatOffset, bool splatParented);
    void WallContact(engine::GameObject& wall);
    void StartFight(bool gun);
    void FollowWith(engine::VirtualCamera* cam, engine::GameObject* target);
    // The result panel's scores and key progress, then (FinishResult) the claim and the totals.
    void FillResult(RunFighter& fighter);
    void FinishResult(RunFighter& fighter);
    RunFighter* BossFighter() const;
    // The two flags of whichever fighter sits on Boss, the ordinary one or the ragdoll one; null where
    // Boss carries neither.
    struct FacedFlags {
        bool* Playerdead = nullptr;
        bool* SpdUp = nullptr;
    };
    FacedFlags FacedFighter() const;
    std::optional<engine::RaycastHit> ForwardRay() const;
    uint32_t RayMask() const;
    // The ground ray straight down from GroundCheck; nothing without GroundCheck.
    std::optional<engine::RaycastHit> GroundRay(float length) const;

    bool firstEnabled_ = false;
};
