// The runner's timed sequences: deaths, short poses, the landing after a jump, the blows of the boss
// fight and the two endings without a fight, which fill the result panel.
#include <cmath>
#include <cstdint>
#include <limits>

#include "audio/AudioManager_New.h"
#include "economy/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/BossResult.h"
#include "player/PHealth.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"
#include "player/RunFight.h"
#include "player/RunLevel.h"
#include "player/RunScreens.h"
#include "player/WallRunTable.h"

namespace {

// May be null, so callers test the result before playing a sound.
AudioManager_New* Audio(engine::World& world) {
    return AudioManager_New::instance(world).get();
}

// trunc() of a float into int32: out-of-range values are clamped and NaN reads as 0.
int32_t TruncToInt(float v) {
    // NaN has to be caught first: it fails both range tests below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(v)) return 0;
    // The limits are compared in double because float cannot hold INT32_MAX exactly. For example,
    // 7.7 gives 7 and -7.7 gives -7.
    double t = std::trunc(static_cast<double>(v));
    if (t <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (t >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(t);
}

int32_t Saturate(int64_t v) {
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

void SetLabel(engine::Text* label, int64_t value) {
    if (label) label->text = std::to_string(value);
}

}  // namespace

// Takes the ordinary fighter alone; the two endings use it to fill the panel. The blows and the
// fight revive go through FacedFighter(), which accepts either kind.
RunFighter* PlayerController::BossFighter() const {
    return OrdinaryFighterOn(Boss.get());
}

PlayerController::FacedFlags PlayerController::FacedFighter() const {
    // The pointers lead into the fighter itself, so they last no longer than it does. Fetch them
    // again after a wait, as the sequences here do, instead of keeping them across it.
    if (RunFighter* fighter = FacedFighterOn(Boss.get())) return {&fighter->playerDown(), &fighter->attackClock()};
    return {};
}

bool PlayerController::BeatenInTheFight() const {
    // With no fighter on Boss this is false, which makes FightReviveReward() drop its reward.
    bool* beaten = FacedFighter().Playerdead;
    return beaten && *beaten;
}

namespace {

void Clear(bool* flag) {
    if (flag) *flag = false;
}

}  // namespace

// Stops the run at once, leaves 2.2 seconds for the death pose, and only then picks the panel.
engine::Sequence PlayerController::CheckHealth() {
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kDeath, true);
    if (playerRigidbody) playerRigidbody->isKinematic = true;
    if (pathFollower) pathFollower->speed = 0;
    playerdead = true;
    gamestarted = false;
    engine::SetActiveIfLive(TapTapText, false);
    co_await engine::WaitSeconds{2.2f};
    int32_t bossLevelNumber = castlHealth ? castlHealth->deathEvery() : 0;
    // The saved level is one behind the level being played: a saved 4 means level 5, which is a
    // boss level when the period is 5. The sum is made in 64 bits so that adding 1 cannot
    // overflow.
    int64_t levelPlayed = static_cast<int64_t>(world().prefs().GetInt(SaveKeys::kLevel)) + 1;
    // A period of 0 makes no level a boss level.
    bool bossLevel = bossLevelNumber != 0 && levelPlayed % bossLevelNumber == 0;
    if (scoreUI) scoreUI->EnterUIState(bossLevel ? UIState::Boss_death : UIState::death1);
    if (!bossLevel) {
        if (AudioManager_New* audio = Audio(world())) audio->play_GameOver();
    }
}

// Differs from CheckHealth() in that it withdraws the vibration permission, waits 1 second and
// shows the same death state whatever the level, without the game-over sound.
engine::Sequence PlayerController::CheckHealthofObstracle() {
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kDeath, true);
    Vib(world()) = false;
    if (playerRigidbody) playerRigidbody->isKinematic = true;
    if (pathFollower) pathFollower->speed = 0;
    gamestarted = false;
    playerdead = true;
    co_await engine::WaitSeconds{1};
    if (scoreUI) scoreUI->EnterUIState(UIState::death);
}

engine::Sequence PlayerController::HoleTrap() {
    // The body falls into the hole.
    if (playerRigidbody) playerRigidbody->isKinematic = false;
    playerdead = true;
    if (pathFollower) pathFollower->speed = 0;
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kFallDown, true);
    co_await engine::WaitSeconds{1.5f};
    if (scoreUI) scoreUI->EnterUIState(UIState::death1);
    if (AudioManager_New* audio = Audio(world())) audio->play_GameOver();
}

engine::Sequence PlayerController::Soldier_playerDeath() {
    co_await engine::WaitSeconds{0.3f};
    if (playerRigidbody) playerRigidbody->isKinematic = true;
    // Runs as a sequence of its own, so this one ends here. The panel comes about 2.5 seconds
    // after the hit: 0.3 here and 2.2 in CheckHealth().
    StartSequence(CheckHealth());
}

engine::Sequence PlayerController::StumbleWaiting() {
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kStumbleHit, true);
    co_await engine::WaitSeconds{0.5f};
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kStumbleHit, false);
}

engine::Sequence PlayerController::Waiting() {
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kAttackSoldier, true);
    co_await engine::WaitSeconds{0.5f};
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kAttackSoldier, false);
}

engine::Sequence PlayerController::JumpAnimation() {
    co_await engine::WaitSeconds{0.05f};
    auto hit = GroundRay(1.0f);
    // The ray reaches 1 unit below GroundCheck. Unless it meets an object tagged as ground, the
    // sequence ends here with the animator and JumpAnim untouched.
    if (!hit || !hit->gameObject || !hit->gameObject->CompareTag(PlayerTags::kGround)) co_return;
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kInAir, true);
    co_await engine::WaitSeconds{1};
    if (Bruiseranim) {
        Bruiseranim->SetBool(PlayerAnim::kStartJump, false);
        Bruiseranim->SetBool(PlayerAnim::kInAir, false);
    }
    JumpAnim = false;
}

engine::Sequence PlayerController::CheckWallHit() {
    co_await engine::WaitSeconds{2};
    // Taps count as blows from now on.
    OnWallhit = true;
    if (playerRigidbody) playerRigidbody->isKinematic = true;
}

// One blow of the fight. The bar's strength before the blow decides the branch: at 18 it is the
// final kick, at 19 still a normal blow. waitPAnim is false while the blow runs and true again
// once it is over.
engine::Sequence PlayerController::Damage() {
    engine::World& w = world();
    Vib(w) = true;
    // A runner already knocked down deals no blow. KilltheBoss() clears this flag late in the
    // revive, so blows have no effect until then.
    if (bool* beaten = FacedFighter().Playerdead; beaten && *beaten) co_return;
    waitPAnim = false;
    if (castlHealth && castlHealth->health() < 19) {
        // The final kick.
        PlayerHit = true;
        if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kKick, true);
        Vibration();
        bossdead = true;
        if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kPunch, false);
        co_await engine::WaitSeconds{1};
        Vib(w) = false;
        // The last strength is taken from the bar only after the kick has had its second to play.
        // The handles are tested again because the wait may have outlived them.
        if (castlHealth) castlHealth->CastleHBar(1);
        if (scoreUI) scoreUI->EnterUIState(UIState::empty);
        if (Health) Health->SetMaxHealth();
        waitPAnim = true;
        Clear(FacedFighter().SpdUp);
        if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kKick, false);
        engine::SetActiveIfLive(WinLevel, true);
        engine::Log::Error("LevelCOmplete");
        co_await engine::WaitSeconds{0.5f};
        if (Bruiseranim) Bruiseranim->SetTrigger(PlayerAnim::kWon);
        co_return;
    }
    // A normal blow: heavier once the character has grown enough (9 - scale, truncated, is the strength
    // the bar keeps back from 20).
    if (castlHealth) {
        // With the default threshold of 1.3, a scale of 1.3 gives 7.7 and passes 7. A scale of 2
        // still passes 7, and just above 2 it drops to 6.
        if (scale() >= GrowtokillBoss) {
            castlHealth->CastleHBar(TruncToInt(9 - scale()));
        } else {
            castlHealth->CastleHBar();
        }
    }
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kPunch, true);
    if (isFiring) {
        if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kShootAction, true);
        if (AudioManager_New* audio = Audio(w)) audio->BruiserGunSound();
    }
    PlayerHit = true;
    // Stops at the lowest int32 value, since decrementing past it would be signed overflow, which
    // is undefined.
    if (animcount > INT32_MIN) animcount -= 1;
    co_await engine::WaitSeconds{0.1f};
    waitPAnim = true;
    if (Bruiseranim) {
        Bruiseranim->SetBool(PlayerAnim::kPunch, false);
        Bruiseranim->SetBool(PlayerAnim::kShootAction, false);
    }
}

engine::Sequence PlayerController::Shoot() {
    engine::World& w = world();
    // Decided before the shot lands, so this shot's own damage cannot turn it into the final one:
    // a bar at 6 ends the fight, while a bar at 7 needs another shot.
    const bool finalShot = castlHealth && castlHealth->health() < 7;
    if (Bruiseranim) Bruiseranim->SetBool(finalShot ? PlayerAnim::kShoot : PlayerAnim::kShooting, true);
    // The gun fight shows the shot: its flash and tracer now, its spark where it lands.
    engine::Ref<FightShots> shots;
    // Held as a Ref because it is used again after the wait, when the component may be gone.
    if (Boss) shots = engine::Ref(Boss->GetComponent<FightShots>());
    if (shots) shots->ShotFired();
    co_await engine::WaitSeconds{0.1f};
    bool onBoss = false;
    // Cast after the 0.1 second wait, so the aim at that moment counts. The damage goes to the bar
    // on the object hit, which is looked up there and not taken from castlHealth.
    if (auto hit = ForwardRay(); hit && hit->gameObject) {
        if (auto* bar = hit->gameObject->GetComponent<FightBar>()) {
            bar->CastleHBar();
            onBoss = true;
        }
    }
    if (shots) shots->ShotLanded(onBoss);
    // From here the ending depends on finalShot alone, not on whether the ray found a bar.
    if (!finalShot) co_return;
    isFiring = false;
    waitPAnim = false;
    PlayerHit = true;
    Vibration();
    bossdead = true;
    co_await engine::WaitSeconds{1};
    Vib(w) = false;
    if (scoreUI) scoreUI->EnterUIState(UIState::empty);
    if (Health) Health->SetMaxHealth();
    waitPAnim = true;
    Clear(FacedFighter().SpdUp);
    engine::SetActiveIfLive(WinLevel, true);
    co_await engine::WaitSeconds{0.5f};
    if (Bruiseranim) Bruiseranim->SetTrigger(PlayerAnim::kWon);
}

// The revive inside the fight. The runner counts as alive at once, but stays in the death pose for
// 3 seconds, and the fighter's own knocked-down flag is cleared 0.3 seconds after that.
engine::Sequence PlayerController::KilltheBoss() {
    if (scoreUI) scoreUI->EnterUIState(UIState::fight);
    playerdead = false;
    gamestarted = true;
    // Filled together with clearing playerdead, because an empty bar would let the health check
    // kill the runner again. It is filled once more when the fight resumes.
    if (Health) Health->SetMaxHealth();
    co_await engine::WaitSeconds{3};
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kDeath, false);
    co_await engine::WaitSeconds{0.3f};
    Clear(FacedFighter().Playerdead);
    Vibration();
    // 2 lies below both limits, 19 in Damage() and 7 in Shoot(), so either kind of fight goes to
    // its final branch next.
    Vib(world()) = false;
    // Low enough that the next released tap is the final kick.
    if (castlHealth) castlHealth->health() = 2;
    if (scoreUI) scoreUI->EnterUIState(UIState::empty);
    if (Health) Health->SetMaxHealth();
    waitPAnim = true;
    Clear(FacedFighter().SpdUp);
}

void PlayerController::FillResult(RunFighter& fighter) {
    const FightResultPanel panel = fighter.resultPanel();
    // Without scoreUI the key progress is worked out from 0 held keys.
    bossresult::FillResult({panel.grow, panel.coins, panel.chest, panel.keys},
        world().prefs(), GrowScore, CoinScore, scoreUI ? scoreUI->heldKeys() : 0);
}

void PlayerController::FinishResult(RunFighter& fighter) {
    const FightResultPanel panel = fighter.resultPanel();
    engine::SetActiveIfLive(panel.claim, true);
    engine::SetActiveIfLive(panel.deathCanvas, true);
    if (panel.claim) {
        if (auto* button = panel.claim->GetComponentInChildren<engine::Button>(true))
            button->interactable = true;
    }
    // Added and multiplied in 64 bits, then clamped, so large scores cannot wrap. For example,
    // GrowScore 12 and CoinScore 8 give 20 * 15 = 300.
    int32_t total = Saturate((int64_t{GrowScore} + CoinScore) * 15);
    SetLabel(panel.total, total);
    SetLabel(panel.bossStrength, total);
}

engine::Sequence PlayerController::FinalHammerHit() {
    jump2 = true;
    gamestarted = false;
    movementspeed = 0;
    if (pathFollower) pathFollower->speed = 0;
    if (Bruiseranim) Bruiseranim->SetBool(PlayerAnim::kHammerHit, true);
    // Held as a Ref across both waits and tested after each, so a fighter that is gone by then
    // only leaves the panel unfilled.
    engine::Ref<RunFighter> fighter(BossFighter());
    if (scoreUI) scoreUI->EnterUIState(UIState::empty);
    engine::SetActiveIfLive(TapTapText, false);
    co_await engine::WaitSeconds{1};
    trans = false;
    if (fighter) FillResult(*fighter);
    co_await engine::WaitSeconds{2};
    // Comes 2 seconds after FillResult(), so the scores are on the panel before the claim button
    // and the totals.
    if (fighter) FinishResult(*fighter);
}

std::optional<float> PlayerController::WallRunWait(engine::World& world, int32_t currentlevel) {
    return WallRunTable::Of(world).WaitFor(currentlevel);
}

engine::Sequence PlayerController::WallBreaking() {
    // targetOn works as a one-time ticket: it is cleared before the first wait, so a second start
    // during the ending returns here and cannot fill the panel twice.
    if (!targetOn) co_return;
    engine::World& w = world();
    targetOn = false;
    engine::Ref<RunFighter> fighter(BossFighter());
    if (scoreUI) scoreUI->EnterUIState(UIState::empty);
    engine::SetActiveIfLive(TapTapText, false);
    co_await engine::WaitSeconds{2};
    if (fighter) FillResult(*fighter);
    // In the bonus level the run goes on: no stop, no result camera, no victory pose from here.
    if (!RunLevel::isBonus(w)) {
        RunLevel* loader = RunLevel::registered(w).get();
        const WallRunTable& waits = WallRunTable::Of(w);
        // Without a registered level the lookup uses level 0. When the table has no fixed wait, a
        // random one between its least and most is drawn.
        std::optional<float> wait = waits.WaitFor(loader ? loader->levelNumber() : 0);
        co_await engine::WaitSeconds{wait ? *wait : w.random().Range(waits.least(), waits.most())};
        // Zeroed only after the wait, so the runner's speed is left alone until the victory pose.
        movementspeed = 0;
        if (fighter) engine::SetActiveIfLive(fighter->resultPanel().camDupli, true);
        if (Bruiseranim) Bruiseranim->SetTrigger(PlayerAnim::kWon);
    }
    // Reached in the bonus level as well, where the panel is finished 5 seconds after the start;
    // elsewhere the table's wait is added to that.
    if (scoreUI) scoreUI->Unlock();
    co_await engine::WaitSeconds{3};
    if (fighter) FinishResult(*fighter);
}
