// The runner's three contact handlers: trigger entry, trigger exit and collision, dispatched on the
// contacted object's tag (and, for fruit, its layer).
#include <algorithm>
#include <cstdint>

#include "audio/AudioManager_New.h"
#include "economy/MissionSystem.h"
#include "economy/SaveKeys.h"
#include "level/BarrelScript.h"
#include "level/ColorChanger.h"
#include "level/Crushers.h"
#include "level/DancingColors.h"
#include "level/PushWalls.h"
#include "level/SwordSoldier.h"
#include "level/Wallparent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"
#include "player/RageBar.h"
#include "player/RunFeedback.h"
#include "player/RunFight.h"
#include "player/RunLevel.h"
#include "player/RunScreens.h"
#include "sdk/MineSDKManager.h"

using engine::Vec3;
namespace Tags = PlayerTags;

namespace {

// The size from which a wall breaks and a sword soldier is beaten, compared in double: no float equals
// it, so the float nearest it passes both tests and the float just below fails both.
constexpr double kFightSize = 1.1;
constexpr float kRageStep = 32;

struct Changer {
    std::string_view tag;
    PlayerController::PlayerCollect kind;
};
constexpr Changer kChangers[] = {
    {"Apple_Changer", PlayerController::PlayerCollect::Apple},
    {"Banana_Changer", PlayerController::PlayerCollect::Banana},
    {"G_Apple_Changer", PlayerController::PlayerCollect::G_Apple},
    {"PineApple_Changer", PlayerController::PlayerCollect::PineApple},
    {"Strawberry_Changer", PlayerController::PlayerCollect::Strawberry},
    {"WaterMelon_Changer", PlayerController::PlayerCollect::WaterMelon},
};

AudioManager_New* Audio(engine::World& world) {
    return AudioManager_New::instance(world).get();
}

// A name that no layer carries gives a negative number and matches nothing.
// PlayerController::Awake names the layers used here if the world has not, provided their numbers
// are still free.
bool OnLayer(const engine::GameObject& o, std::string_view layerName) {
    int layer = o.world().layers().NameToLayer(layerName);
    return layer >= 0 && o.layer == layer;
}

// Stops at the largest int32_t, because adding one there would be signed overflow, which is
// undefined in C++.
int32_t PlusOne(int32_t v) {
    return v == INT32_MAX ? v : v + 1;
}

void ShowCount(engine::Text* label, int32_t count) {
    if (label) label->text = std::to_string(count);
}

}  // namespace

// A negative amount shrinks. Nothing is clamped here, so callers compare scale() with their own
// bound first; a result of 0 or less would break the rule checked at registration.
void PlayerController::GrowBy(float amount) {
    transform().SetLocalScale(transform().localScale() + Vec3(amount, amount, amount));
}

// The offset is added in world axes, so it neither turns nor scales with the runner. A parented
// effect becomes a child of the runner's transform.
void PlayerController::SpawnAtAnchor(const engine::Prefab& effect, Vec3 offset, bool parented) {
    if (!ParticleTransform) return;
    SpawnEffect(effect, ParticleTransform->transform().position() + offset, engine::math::Identity(),
                parented);
}

void PlayerController::FollowWith(engine::VirtualCamera* cam, engine::GameObject* target) {
    if (!cam) return;
    cam->follow = engine::Ref(target);
    cam->lookAt = engine::Ref(target);
}

void PlayerController::EatRightFruit(engine::GameObject& fruit) {
    engine::World& w = world();
    // The bound is tested before the step, so the character can end one step above maxGrow.
    if (scale() <= maxGrow) {
        GrowBy(Grow);
        RageBar::Rage(w) += kRageStep;
    }
    SpawnAtAnchor(PS1, {0, 0, 0});
    SpawnAtAnchor(PS3, {-0.2f, -1, -1});
    if (AudioManager_New* audio = Audio(w)) audio->playFoodCrushSound();
    w.Destroy(&fruit);
    MineSDKManager::Instance(w).Shock(HapticTypes::Success);
    GrowScore = PlusOne(GrowScore);
    if (scoreUI) ShowCount(scoreUI->growLabel(), GrowScore);
    Vib(w) = false;
    MissionSystem::CollectFruit(w);
}

// The bound is tested before the step: with minGrow 0.5 and Grow 0.25, a runner at 0.5 drops to
// 0.25 and the next squash leaves it there. Vibration() has to come before Vib is lowered at the
// end, since it does nothing while that flag is false.
void PlayerController::Squash(engine::GameObject& thing, Vec3 splatOffset, bool splatParented) {
    engine::World& w = world();
    Vibration();
    // Superman mode keeps the size; the effects and the sound still come.
    if (scale() >= minGrow && !SuperManEffect) {
        GrowBy(-Grow);
        RageBar::Rage(w) -= kRageStep;
    }
    MineSDKManager::Instance(w).Shock(HapticTypes::HeavyImpact);
    SpawnAtAnchor(PS2, {0, 0, 0});
    SpawnAtAnchor(PS4, splatOffset, splatParented);
    if (AudioManager_New* audio = Audio(w)) audio->playBombCollectSound();
    w.Destroy(&thing);
    Vib(w) = false;
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::World& w = world();
    engine::GameObject& o = other.gameObject();
    // This is a reference to the object's own tag, and rules further down read it even after a
    // Destroy, so the object has to outlive this handler.
    const std::string& t = o.tag;
    Vib(w) = true;

    // Until the first changer only "Goat" matches.
    if ((!Name.empty() && t == Name) || t == Tags::kGoat) {
        EatRightFruit(o);
        // Without this return, a matching fruit on the collectables layer would be squashed as a
        // wrong one right after being eaten.
        return;
    }
    // A wrong fruit still goes on through the rules below.
    if (OnLayer(o, PlayerLayers::kCollectables)) Squash(o, {-0.5f, -1, 0}, /*splatParented=*/false);

    if (OnLayer(o, PlayerLayers::kFruitsColor)) {
        for (const Changer& c : kChangers) {
            if (t != c.tag) continue;
            // From here on the fruit test at the top of this handler compares against the new
            // kind. After "G_Apple_Changer", Name is "G_Apple": objects with that tag are eaten,
            // while an "Apple" on the collectables layer is squashed.
            Name = CollectName(c.kind);
            w.Destroy(&o);
            if (AudioManager_New* audio = Audio(w)) audio->playChangeFruitSound();
            break;
        }
    }

    // Camera and route volumes, each on its own.
    if (t == Tags::kCamChange) {
        // While cam3P is false, Update gives vcam2 priority 1 instead of 0, and the preset changes
        // that same camera. Leaving a kCamChange volume sets cam3P back; the exit handler has no
        // such rule for the boss, gun and bonus volumes.
        cam3P = false;
        ApplyCameraPreset(CameraPreset::PathView);
    }
    if (t == Tags::kCamChangeBoss) {
        cam3P = false;
        ApplyCameraPreset(CameraPreset::BossView);
    }
    if (t == Tags::kCamChangeWall) {
        if (Boss) Boss->SetActive(false);
        if (End) End->SetActive(false);
        targetOn = true;
        // Changes what Glide does once trans is set: it stops the path follower and drives the
        // body along z at movementspeed instead of moving it towards End.
        WallMove = true;
        if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kWalk, true);
        StartSequence(WallBreaking());
    }
    if (t == Tags::kGunChange) {
        cam3P = false;
        ApplyCameraPreset(CameraPreset::GunView);
        if (End) End->SetActive(false);
        if (GunEnd) GunEnd->SetActive(true);
    }
    if (t == Tags::kCamChangeBonus) {
        cam3P = false;
        ApplyCameraPreset(CameraPreset::BonusView);
    }
    if (t == Tags::kCamLeft) {
        // Priority 3 outranks the 0 or 1 that Update gives vcam2, and -1 ranks below both.
        if (vcamLeft) vcamLeft->SetPriority(3);
        if (vcamRight) vcamRight->SetPriority(-1);
        turnLeft = true;
        turnRight = false;
    }
    if (t == Tags::kCamRight) {
        if (vcamRight) vcamRight->SetPriority(3);
        if (vcamLeft) vcamLeft->SetPriority(-1);
        turnLeft = false;
        turnRight = true;
    }
    if (t == Tags::kCamNorm) {
        if (vcamLeft) vcamLeft->SetPriority(-1);
        if (vcamRight) vcamRight->SetPriority(-1);
        turnNorm = true;
    }

    // At most one of the rest.
    if (t == Tags::kWalk) {
        if (pathFollower) pathFollower->speed = 5;
    } else if (t == Tags::kObstacle) {
        // While this is set, Squash does not shrink the runner and kObstracle collisions are
        // ignored. Zeroing the timer means a second pickup restarts the full period rather than
        // adding to it.
        SuperManEffect = true;
        SM_Timer = 0;
        if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kSuperman, true);
    } else if (t == Tags::kColorDoor) {
        // The door reacts to the player by itself.
    } else if (t == Tags::kKey) {
        if (scoreUI) {
            // Keys stop at the chest's three: one more pays nothing.
            scoreUI->heldKeys() = std::min(PlusOne(scoreUI->heldKeys()), SaveKeys::kChestKeys);
            if (engine::GameObject* panel = scoreUI->keysPanel()) panel->SetActive(true);
        }
        w.Destroy(&o);
        if (AudioManager_New* audio = Audio(w)) audio->playCoinCollectSound();
        Vib(w) = false;
    } else if (t == Tags::kHintArrow) {
        if (auto* barrel = o.GetComponentInParent<BarrelScript>()) barrel->BarrelMove();
    } else if (t == Tags::kTransEnd) {
        // Update now calls Glide each frame, which also keeps jump2 true and so blocks steering.
        // WallContact reads the same flag to let any wall break whatever the runner's size.
        trans = true;
        // Superman mode, if on, ends in the next frame.
        SM_Timer = SupermanTime + w.time().deltaTime;
    } else if (t == Tags::kObstacleOpenTrigger) {
        if (auto* pushed = o.GetComponentInParent<PushWalls>()) pushed->PushWall();
    } else if (t == Tags::kDoor) {
        Vibration();
        o.SetActive(false);
        Vib(w) = false;
    } else if (t == Tags::kTarget) {
        if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kShooting, true);
    } else if (t == Tags::kSwordSoldier) {
        auto* soldier = o.GetComponentInParent<SwordSoldier>();
        // The soldier attacks whatever the outcome; size then decides it. A runner at 1.2 beats
        // him, one at 1.0 dies.
        if (soldier) soldier->AttackPlayer();
        if (static_cast<double>(scale()) > kFightSize) {
            StartSequence(Waiting());
            if (soldier) soldier->Dead();
            MissionSystem::HitSoldier(w);
        } else {
            StartSequence(Soldier_playerDeath());
        }
    } else if (t == Tags::kSoldier) {
        Squash(o, {-0.2f, -0.6f, -1}, /*splatParented=*/true);
    } else if (t == Tags::kDancingButtonsRed || t == Tags::kDancingButtonsGreen ||
               t == Tags::kDancingButtonsYellow) {
        if (auto* puzzle = o.GetComponentInParent<DancingColors>()) puzzle->CountButtons();
    } else if (t == Tags::kRed || t == Tags::kGreen) {
        if (auto* puzzle = o.GetComponentInParent<ColorChanger>()) puzzle->CountTiles();
    } else if (t == Tags::kWallhit) {
        MineSDKManager::Instance(w).Shock(HapticTypes::HeavyImpact);
        // Cleared by wallhitt, which WallContact schedules 0.3 after a wall breaks.
        if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kWallhit, true);
    } else if (t == Tags::kWall) {
        WallContact(o);
    } else if (t == Tags::kJump) {
        // While jump is set, Update forces the upward velocity every frame, until OnTriggerExit
        // clears it. jump2 blocks steering until the ground ray meets a kGround object, and
        // JumpAnim makes that ground test start the landing sequence.
        jump = true;
        jump2 = true;
        if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kStartJump, true);
        JumpAnim = true;
        if (AudioManager_New* audio = Audio(w)) audio->playJumpPadSound();
    } else if (t == Tags::kCrusher) {
        if (auto* crusher = o.GetComponentInParent<Crushers>()) crusher->CrushWall();
    } else if (t == Tags::kCoin) {
        CoinScore = PlusOne(CoinScore);
        if (AudioManager_New* audio = Audio(w)) audio->playCoinCollectSound();
        SpawnAtAnchor(coinFx, {-0.2f, -1, 1});
        w.Destroy(&o);
        if (scoreUI) ShowCount(scoreUI->coinLabel(), CoinScore);
        Vib(w) = false;
    }
}

void PlayerController::WallContact(engine::GameObject& wall) {
    engine::World& w = world();
    // Looked up before the wall is destroyed, as the search starts from the wall.
    auto* parent = wall.GetComponentInParent<Wallparent>();
    if (!trans && !RunLevel::isBonus(w)) {
        Vibration();
        if (static_cast<double>(scale()) >= kFightSize) {
            w.Destroy(&wall);
            if (parent) {
                parent->BreakWall();
                w.Destroy(&parent->gameObject(), 2);
            }
            Vibration();
            runfeedback::ShakeCamera(w, runfeedback::kWallBreakShake);
            // Called by name, so the string has to match the operation registered in
            // PlayerController.cpp.
            Invoke("wallhitt", 0.3f);
            MissionSystem::BreakWall(w);
        } else {
            StartSequence(CheckHealth());
        }
        Vib(w) = false;
        return;
    }
    // On the glide and in the bonus level every wall breaks, uncounted, and its parent stays.
    w.Destroy(&wall);
    if (parent) parent->BreakWall();
    Vibration();
    runfeedback::ShakeCamera(w, runfeedback::kWallBreakShake);
    Invoke("wallhitt", 0.3f);
}

void PlayerController::OnTriggerExit(engine::Collider& other) {
    const std::string& t = other.gameObject().tag;
    if (t == Tags::kJump) jump = false;
    if (t == Tags::kCamChange) {
        cam3P = true;
        // Undoes the PathView preset, which pointed both cameras at the path follower's object.
        FollowWith(vcam1.get(), &gameObject());
        FollowWith(vcam2.get(), &gameObject());
    }
}

void PlayerController::StartFight(bool gun) {
    // A beaten boss starts no second fight: the runner still touches its collider as it is knocked away,
    // and the fight prompt must stay gone.
    if (bossdead) return;
    const std::string_view pose = gun ? PlayerAnim::kShooting : PlayerAnim::kStartFight;
    // Ends the glide, which would otherwise keep moving the runner during the fight.
    trans = false;
    jump2 = true;
    movementspeed = 0;
    // A follower speed below 1 is one of the conditions under which Update accepts fight taps. It
    // also needs OnWallhit, a living boss and a touch, and it counts taps only while waitPAnim is
    // set.
    if (pathFollower) pathFollower->speed = 0;
    if (Bruiseranim) Bruiseranim->SetBool(pose, true);
    boss = engine::Ref(Boss ? Boss->GetComponentInChildren<engine::Animator>() : nullptr);
    // A level drawn without a boss has no boss animator to start.
    if (boss) boss->SetTrigger(pose);
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kWalk, false);
    // This is what keeps steering off during the fight. jump2 alone would not, because the ground
    // test in Update clears it as soon as the ray meets a kGround object.
    gamestarted = false;
    if (RunFighter* fighter = BossFighter()) fighter->attackClock() = true;
    if (scoreUI) scoreUI->EnterUIState(UIState::fight);
    StartSequence(CheckWallHit());
    waitPAnim = true;
    if (TapTapText) TapTapText->SetActive(true);
    if (gun) {
        if (Gun) Gun->SetActive(true);
        // With this set, Update also starts Shoot in each frame that has a touch while fight input
        // is open.
        isFiring = true;
    }
}

void PlayerController::OnCollisionEnter(engine::Collision& collision) {
    if (!collision.gameObject) return;
    engine::GameObject& o = *collision.gameObject;
    Vib(world()) = true;
    if (o.CompareTag(Tags::kTarget)) StartFight(/*gun=*/false);
    if (o.CompareTag(Tags::kTarget2)) StartFight(/*gun=*/true);
    if (o.CompareTag(Tags::kHammer)) StartSequence(FinalHammerHit());
    if (o.CompareTag(Tags::kHole)) {
        // The camera watches the follower, which stays on the path, instead of going down with the
        // runner. Update does the same for a runner that has fallen off the track.
        FollowWith(vcam1.get(), pathFollower ? &pathFollower->gameObject() : nullptr);
        o.SetActive(false);
        StartSequence(HoleTrap());
    }
    if (o.CompareTag(Tags::kObstracle) && !playerdead && !SuperManEffect) {
        Vibration();
        StartSequence(CheckHealthofObstracle());
        // Blocks a second start from another obstacle, and also stops Update's health check and
        // fall test from starting their own deaths.
        playerdead = true;
    }
    if (o.CompareTag(Tags::kMovingBlades)) {
        // Takes two steps at once, so the bound is one step higher than in Squash and the lowest
        // result is the same. With minGrow 0.5 and Grow 0.25, a runner at 0.75 drops to 0.25,
        // while one at 0.5 keeps its size. Superman mode gives no protection here, and the rage
        // value is not touched.
        if (scale() >= minGrow + Grow && !RunLevel::isBonus(world())) GrowBy(-2 * Grow);
        // A blade hurts once.
        o.tag = std::string(Tags::kUntagged);
        SpawnAtAnchor(PS5, {0, 0, 0});
        StartSequence(StumbleWaiting());
    }
}
