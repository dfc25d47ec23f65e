#include "player/PlayerController.h"

#include <algorithm>
#include <utility>

#include "audio/SoundSettings.h"
#include "boss/CHealth.h"
#include "boss/Enemy_Boss.h"
#include "boss/PHealth.h"
#include "economy/SaveKeys.h"
#include "flow/ScoreUI.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Reflection.h"
#include "platform/services/Device.h"
#include "player/PlayerNames.h"

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

// CollectName() indexes this array by the enumerator's value, so the order must follow
// PlayerCollect. The strings are also compared with the tags of the fruit, so changing one makes
// that fruit count as wrong.
template <>
struct engine::EnumNames<PlayerController::PlayerCollect> {
    static constexpr std::array<std::string_view, 6> names{"Apple",     "Banana",     "G_Apple",
                                                           "PineApple", "Strawberry", "WaterMelon"};
};

GOBBLE_REGISTER(PlayerController) {
    GOBBLE_FIELD(Boss);
    GOBBLE_FIELD(scoreUI);
    GOBBLE_FIELD(Gun);
    GOBBLE_FIELD(jump);
    GOBBLE_FIELD(jump2);
    GOBBLE_FIELD(JumpAnim);
    GOBBLE_FIELD(GroundCheck);
    GOBBLE_FIELD(lowJumpmultliplier);
    GOBBLE_FIELD(ParticleTransform);
    GOBBLE_FIELD(PS1);
    GOBBLE_FIELD(PS2);
    GOBBLE_FIELD(PS3);
    GOBBLE_FIELD(PS4);
    GOBBLE_FIELD(PS5);
    GOBBLE_FIELD(PS6);
    GOBBLE_FIELD(coinFx);
    GOBBLE_FIELD(HammerEfx);
    GOBBLE_FIELD(deathEffect);
    GOBBLE_FIELD(Hammer_BonusLevel_Transform);
    GOBBLE_FIELD(Hammer_BonusLevel_Transform1);
    GOBBLE_FIELD(Hammer_BonusLevel_Transform2);
    GOBBLE_FIELD(HammerButtonON);
    GOBBLE_FIELD(movementspeed);
    GOBBLE_FIELD(LeftClamp);
    GOBBLE_FIELD(RightClamp);
    GOBBLE_FIELD(Grow);
    GOBBLE_FIELD(maxGrow);
    GOBBLE_FIELD(minGrow);
    GOBBLE_FIELD(GrowtokillBoss);
    GOBBLE_FIELD(SpawnLevelPoints);
    GOBBLE_FIELD(speed);
    GOBBLE_FIELD(vcam1);
    GOBBLE_FIELD(vcam2);
    GOBBLE_FIELD(vcamLeft);
    GOBBLE_FIELD(vcamRight);
    GOBBLE_FIELD(vcam_PlayerCloseup);
    GOBBLE_FIELD(cam3P);
    GOBBLE_FIELD(WinLevel);
    GOBBLE_FIELD(trans_speed);
    GOBBLE_FIELD(SupermanTime);
    GOBBLE_FIELD(Colordoor);
    GOBBLE_FIELD(TapTapText);
    GOBBLE_FIELD(End);
    GOBBLE_FIELD(GunEnd);
    GOBBLE_FIELD(hb);
    GOBBLE_OP(startRun);
    GOBBLE_OP(endturn);
    GOBBLE_OP(run);
    GOBBLE_OP(Swirl);
    GOBBLE_OP(deathParticleFX);
    GOBBLE_OP(HammerPEffect);
    GOBBLE_OP(GunShooting);
    GOBBLE_OP(Vibration);
    GOBBLE_OP(wallhitt);
    GOBBLE_OP(PlayerSpawn);
    GOBBLE_OP(WatchAdCallback);
    GOBBLE_OP(WatchAd);
    GOBBLE_OP(RespwanDead);
    GOBBLE_OP(BossKill_Ad);
    GOBBLE_OP(BossKillAdCallback);
    GOBBLE_OP(Claim2X);
    // The character's size is its scale: at 0 or below it cannot grow, be seen or collide.
    type.Check([](const PlayerController& player) -> engine::Status {
        const Vec3 s = player.transform().localScale();
        if (s.x > 0 && s.y > 0 && s.z > 0) return std::nullopt;
        return "the player's scale must be above 0 on every axis, is (" + std::to_string(s.x) + ", " +
               std::to_string(s.y) + ", " + std::to_string(s.z) + ")";
    });
}

const char* PlayerController::CollectName(PlayerCollect kind) {
    const auto& names = engine::EnumNames<PlayerCollect>::names;
    auto i = static_cast<size_t>(kind);
    // A value outside the array gives an empty string instead of a read past its end. The names
    // are literals, so data() is null-terminated and stays valid.
    return i < names.size() ? names[i].data() : "";
}

void PlayerController::Awake() {
    if (!instance(world())) instance(world()) = engine::Ref<PlayerController>(this);
    // Whatever comes between the camera and the runner fades out of the way.
    engine::CameraBrain::Of(world()).KeepInSight(gameObject());
    // The contacts look fruit and changers up by layer name; a world that has not named them yet gets the
    // game's numbering.
    engine::Layers& layers = world().layers();
    for (auto [name, number] : {std::pair{PlayerLayers::kCollectables, PlayerLayers::kCollectablesLayer},
                                std::pair{PlayerLayers::kFruitsColor, PlayerLayers::kFruitsColorLayer},
                                std::pair{PlayerLayers::kBoss, PlayerLayers::kBossLayer},
                                std::pair{PlayerLayers::kWallBreaker, PlayerLayers::kWallBreakerLayer}}) {
        if (layers.NameToLayer(name) < 0 && layers.LayerToName(number).empty())
            layers.SetName(number, std::string(name));
    }
    pathFollower = engine::Ref(gameObject().GetComponentInParent<PathFollower>());
    playerRigidbody = engine::Ref(gameObject().GetComponent<engine::RigidBody>());
    Bruiseranim = engine::Ref(gameObject().GetComponentInChildren<engine::Animator>());
    Health = engine::Ref(gameObject().GetComponent<PHealth>());
    castlHealth = engine::Ref(Boss ? Boss->GetComponent<CHealth>() : nullptr);

    // The close-up opening shot is for the first level and the bonus level only.
    engine::Prefs& prefs = world().prefs();
    if (prefs.GetInt(SaveKeys::kBonusLevelCount) == 0 && prefs.GetInt(SaveKeys::kLevel) != 0 &&
        vcam_PlayerCloseup) {
        vcam_PlayerCloseup->gameObject().SetActive(false);
    }
    if (Gun) Gun->SetActive(false);
    isFiring = false;
}

void PlayerController::OnEnable() {
    // Switching the object off and on during a run keeps the counts, the fruit kind and the
    // position.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    CoinScore = 0;
    GrowScore = 0;
    playerdead = false;
    Name.clear();
    gamestarted = false;
    PlayerSpawn();
    waitPAnim = false;
    targetOn = false;
    WallMove = false;
}

uint32_t PlayerController::RayMask() const {
    // The rays start inside or at the edge of the character: its own layer is left out so they never find it.
    int own = gameObject().layer;
    // Layer 0 keeps the full mask. Any other layer loses its one bit: layer 3 gives every bit
    // except 8.
    return own == 0 ? engine::Layers::kAll : ~(1u << own);
}

// Without GroundCheck the result is empty, just as for a miss. Update() therefore tests
// GroundCheck itself first, or a character without one would count as being in the air.
std::optional<engine::RaycastHit> PlayerController::GroundRay(float length) const {
    if (!GroundCheck) return std::nullopt;
    return engine::PhysicsSystem::Of(world()).Raycast(GroundCheck->transform().position(), -math::kUp, length,
                                                      RayMask());
}

std::optional<engine::RaycastHit> PlayerController::ForwardRay() const {
    // The ray reaches 3 units along the direction the body faces, so it swings with the body in
    // the bends.
    return engine::PhysicsSystem::Of(world()).Raycast(transform().position(), transform().forward(), 3,
                                                      RayMask());
}

void PlayerController::Update() {
    engine::Input& input = engine::Input::Of(world());
    const float dt = world().time().deltaTime;

    // 1. Steering, then the outline of the fully grown character.
    if (gamestarted) Steering();
    if (hb) hb->SetEnabled(scale() >= maxGrow);

    // 2. Fight input: taps become blows once the fight has opened.
    if (pathFollower && pathFollower->speed < 1 && OnWallhit && !Enemy_Boss::isdead(world()) &&
        input.touchCount() > 0) {
        const engine::Touch& t = input.GetTouch(0);
        if (t.phase == engine::TouchPhase::Began && waitPAnim) animcount += 1;
        if (t.phase == engine::TouchPhase::Ended && animcount >= 1 && waitPAnim) StartSequence(Damage());
        if (isFiring) StartSequence(Shoot());
    }

    // 3. Health check: its first step sets playerdead, so it starts once.
    if (Health && Health->currentHealth < 1 && !playerdead) StartSequence(CheckHealth());
    // A runner that has left the ground (a hole, a push, a bad layout) and fallen well below the track
    // dies of the fall, so the level ends on the fail screen with its revive offer.
    if (FallenOffTheTrack()) {
        engine::Log::Warning(gameObject().name + " fell off the track");
        FollowWith(vcam1.get(), &pathFollower->gameObject());
        StartSequence(HoleTrap());
    }

    // 4. Jump physics: the launch volume throws the body up; otherwise gravity pulls harder.
    if (playerRigidbody) {
        if (jump) {
            playerRigidbody->SetVelocity({0, 30, 0});
        } else {
            float g = engine::PhysicsSystem::Of(world()).gravity().y;
            playerRigidbody->SetVelocity(playerRigidbody->velocity() +
                                         math::kUp * g * (lowJumpmultliplier - 1) * dt);
        }
    }

    // 5. Ground test.
    if (GroundCheck) {
        auto hit = GroundRay(1.2f);
        if (hit) {
            if (hit->gameObject && hit->gameObject->CompareTag(PlayerTags::kGround)) jump2 = false;
            if (JumpAnim) StartSequence(JumpAnimation());
        } else {
            jump2 = true;
            transform().SetRotation(math::Identity());
        }
    }

    // 6. Glide to the end of the track.
    if (trans) Glide();

    // 7. The special view shows unless the third-person view is on.
    if (vcam2) vcam2->SetPriority(cam3P ? 0 : 1);

    // 8. Superman mode ends in the first frame its summed frame times reach SupermanTime.
    if (SuperManEffect) {
        if (SM_Timer < SupermanTime) SM_Timer += dt;
        if (!(SM_Timer < SupermanTime)) {
            if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kSuperman, false);
            SuperManEffect = false;
        }
    }

    // 9. Body turns in the bends; once "CamNorm" has been met the body always turns back.
    if (turnLeft) {
        turnRight = false;
        Turn(-15);
    }
    if (turnRight) {
        turnLeft = false;
        Turn(30);
    }
    if (turnNorm) {
        turnLeft = false;
        turnRight = false;
        Turn(0);
    }
}

bool PlayerController::FallenOffTheTrack() const {
    // The follower rides the track; the runner stands on it, a little above the follower's point.
    if (playerdead || bossdead || !pathFollower) return false;
    return transform().position().y < pathFollower->transform().position().y - kFallDepth;
}

void PlayerController::Turn(float yaw) {
    Quat target = math::FromEuler({0, yaw, 0});
    // The frame time serves as the fraction of the remaining angle, so the turn slows down as it
    // nears its target: from 0 to 30 degrees with frames of 0.02 the first step is 0.6 degrees and
    // the second 0.588. The yaw is absolute, not added to the present one.
    transform().SetRotation(math::Slerp(transform().rotation(), target, world().time().deltaTime));
}

void PlayerController::Steering() {
    if (jump2) return;
    engine::Input& input = engine::Input::Of(world());
    if (input.touchCount() < 1) return;
    touch = input.GetTouch(0);
    if (touch.phase != engine::TouchPhase::Moved || !LeftClamp || !RightClamp) return;
    // The frame's movement is added first and the sum clamped, so even a fast swipe keeps the runner
    // between the clamps, over the track.
    Vec3 p = transform().position();
    float left = LeftClamp->transform().position().x;
    float right = RightClamp->transform().position().x;
    float x = std::clamp(p.x + touch.deltaPosition.x * speed, std::min(left, right), std::max(left, right));
    transform().SetPosition({x, p.y, p.z});
}

void PlayerController::Glide() {
    if (WallMove) {
        jump2 = true;
        if (pathFollower) pathFollower->speed = 0;
        // Sets the velocity along z alone, so the sideways and vertical speed of the body is
        // dropped in each frame of the wall run.
        if (playerRigidbody) playerRigidbody->SetVelocity({0, 0, movementspeed});
        return;
    }
    if (End) {
        // MoveTowards does not pass its target: with trans_speed 10 and a frame of 0.02 the
        // character moves 0.2, or less when End is nearer than that.
        transform().SetPosition(math::MoveTowards(transform().position(), End->transform().position(),
                                                  trans_speed * world().time().deltaTime));
    }
    // The ground test earlier in the same frame may have cleared jump2; setting it again keeps
    // Steering() from working against the glide.
    jump2 = true;
}

void PlayerController::ApplyCameraPreset(CameraPreset preset) {
    if (!vcam2) return;
    engine::VirtualCamera& cam = *vcam2;
    switch (preset) {
        case CameraPreset::PathView: {
            cam.fieldOfView = 95;
            // Both cameras watch the follower's object while the player is inside the volume.
            engine::Ref<engine::GameObject> target =
                pathFollower ? engine::Ref(&pathFollower->gameObject()) : nullptr;
            cam.follow = target;
            cam.lookAt = target;
            if (vcam1) {
                vcam1->follow = target;
                vcam1->lookAt = target;
            }
            break;
        }
        case CameraPreset::BossView:
            cam.fieldOfView = 57;
            cam.aim.screenX = 0.33f;
            cam.aim.biasX = 0.24f;
            cam.followStage.followOffset = {13, 7, 0};
            break;
        case CameraPreset::GunView:
            cam.fieldOfView = 57;
            cam.aim.screenX = 0.03f;
            cam.aim.screenY = 0.5f;
            cam.aim.biasX = 0.24f;
            cam.aim.biasY = 0;
            cam.followStage.followOffset = {2.33544f, 1.38586f, -6.7473f};
            // The runner stands at the left edge with the boss in the open middle: its whole body, gun arm
            // included, stays on the screen, and a grown runner is filmed from further back.
            cam.aim.edgeMargin = 0.02f;
            cam.followStage.scaleWithTarget = true;
            break;
        case CameraPreset::BonusView:
            cam.fieldOfView = 85;
            cam.aim.screenX = 0.33f;
            cam.aim.biasX = 0.24f;
            cam.aim.trackedObjectOffset.z = 10;
            cam.aim.deadZoneWidth = 0;
            cam.aim.deadZoneHeight = 0;
            cam.followStage.followOffset = {14.46f, 3.4f, 10.6f};
            // From beside the runner the point 10 m ahead and the runner are further apart than a portrait
            // screen is wide: the runner stays in frame and the point ahead gives way.
            cam.aim.targetMargin = 0.2f;
            break;
    }
}

void PlayerController::startRun() {
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kStart, true);
}

void PlayerController::endturn() {
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kStart, false);
}

void PlayerController::run() {
    if (!Bruiseranim) return;
    Bruiseranim->transform().SetLocalEulerAngles({0, 360, 0});
    // The follower, steering and the glide move the character, so the animation must not move it
    // as well.
    Bruiseranim->applyRootMotion = false;
    Bruiseranim->SetTrigger(PlayerAnim::kStartRun);
}

engine::GameObject* PlayerController::SpawnEffect(const engine::Prefab& effect, Vec3 position, Quat rotation,
                                                  bool parented) {
    // An effect that is not set gives null, which PlayEffect() accepts, so callers can pass the
    // result straight on.
    if (!effect) return nullptr;
    return engine::Instantiate(world(), *effect, {parented ? &transform() : nullptr, position, rotation});
}

void PlayerController::Swirl() {
    if (!ParticleTransform) return;
    SpawnEffect(PS6, ParticleTransform->transform().position() - Vec3(0, 4, 0), math::FromEuler({-90, 0, 0}));
}

void PlayerController::deathParticleFX() {
    if (!ParticleTransform) return;
    PlayEffect(SpawnEffect(deathEffect, ParticleTransform->transform().position() + Vec3(0, -2.2f, -0.4f),
                           math::Identity()));
}

void PlayerController::HammerPEffect() {
    for (const auto& spot :
         {Hammer_BonusLevel_Transform, Hammer_BonusLevel_Transform1, Hammer_BonusLevel_Transform2}) {
        if (spot)
            PlayEffect(SpawnEffect(HammerEfx, spot->transform().position(), math::FromEuler({-90, 0, 0})));
    }
    // The button is triggered even when none of the three spots is set.
    if (HammerButtonON) HammerButtonON->SetTrigger(PlayerAnim::kButtonON);
}

void PlayerController::PlayEffect(engine::GameObject* copy) {
    // The copy plays whether or not its template starts by itself.
    if (!copy) return;
    if (auto* system = copy->GetComponentInChildren<engine::ParticleSystem>()) system->Play();
}

void PlayerController::GunShooting() {
    // Starts a shot without the touch and fight conditions that Update() tests.
    StartSequence(Shoot());
}

void PlayerController::Vibration() {
    if (sound_settings::VibrationOn(world().prefs()) && Vib(world()))
        engine::Device::Of(world()).Vibrate();
}

void PlayerController::wallhitt() {
    // Ends the pose that the wall-hit trigger starts; WallContact() calls this by name after a
    // short delay.
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kWallhit, false);
}

void PlayerController::PlayerSpawn() {
    // Only the first point is used. Without it the error is logged and the character stays where
    // it stands.
    if (SpawnLevelPoints.empty() || !SpawnLevelPoints[0]) {
        engine::Log::Error("PlayerController: SpawnLevelPoints has no start point");
        return;
    }
    transform().SetPosition(SpawnLevelPoints[0]->transform().position());
}
