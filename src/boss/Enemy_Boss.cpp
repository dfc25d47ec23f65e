/*
 * Runs the ordinary boss fight from the choice of boss to the pay-out. LoadBoss turns the level's
 * table row into a spawned boss, the runner's thresholds and the two flight times. Once the shared
 * isdead flag is set, Update starts WaitAfterDead, which throws the body and hands over to wait;
 * that shows the result and writes the pay-out label. The claim methods all end in PayClaim, which
 * reads the amount back from that label, so the label's text is part of the logic.
 */
#include "boss/Enemy_Boss.h"

#include <charconv>
#include <string>

#include "boss/BossAttack.h"
#include "boss/BossNames.h"
#include "economy/MissionSystem.h"
#include "level/Wallparent.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"
#include "player/BossResult.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"
#include "player/RunLevel.h"
#include "player/RunScreens.h"
#include "sdk/MineSDKManager.h"

GOBBLE_REGISTER(Enemy_Boss, BossFighterBase) {
    GOBBLE_OP(OnClaimEvevt);
    GOBBLE_OP(LoadSceneClaimCoins);
    GOBBLE_OP(loadthescene);
    GOBBLE_OP(ResetBoss);
}

namespace {

// Mostly along z: at 30 units a second a flight of 3 seconds covers about 90 units if nothing
// slows the body.
const engine::Vec3 kFlightVelocity{0, 1, 30};
const engine::Vec3 kBigBossPosition{-2.5f, 0, -43};

using bossresult::Saturate;
using bossresult::SetLabel;

}  // namespace

std::optional<BossRow> Enemy_Boss::RowFor(engine::World& world, int32_t currentlevel) {
    return BossTables::Of(world).boss().RowFor(currentlevel);
}

void Enemy_Boss::Update() {
    if (SpdUp) SpeedUp();
    if (isdead(world()) && !Deathafter) {
        // isdead stays set from frame to frame, so returnDead makes sure the score is unlocked
        // only once.
        if (!returnDead) {
            returnDead = true;
            if (UiScore) UiScore->Unlock();
        }
        StartSequence(WaitAfterDead(0));
        StartSequence(WaitAfterDead(0));
    }
}

void Enemy_Boss::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& piece = other.gameObject();
    if (!piece.CompareTag(PlayerTags::kWall)) return;
    // The parent is looked up before the piece is destroyed, while the piece is still sure to hang
    // under it.
    Wallparent* parent = piece.GetComponentInParent<Wallparent>();
    world().Destroy(&piece);
    if (parent) parent->BreakWall();
}

// On a bonus level, or a level without a row, this returns before anything is spawned, and the
// flight times keep their earlier values.
void Enemy_Boss::LoadBoss() {
    if (ScaleRunnerForBonus()) return;
    engine::World& w = world();
    int32_t level = CurrentLevel();
    std::optional<BossRow> row = RowFor(w, level);
    if (!row) return;
    // Only kRandomMold is drawn here; any other value, kAnyMold included, goes to spawn as it
    // stands.
    int32_t mold = row->mold == BossRow::kRandomMold ? w.random().Range(0, BossRow::kOrdinaryMolds) : row->mold;
    spawn(mold);
    // The big boss takes its own scale only after the collider change.
    if (boss) boss->transform().SetLocalScale({row->firstScale, row->firstScale, row->firstScale});
    if (row->bigPlacement) {
        if (boss) boss->transform().SetLocalPosition(kBigBossPosition);
        if (auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>()) {
            // The shift is added to the present centre, so running this twice on one object would
            // move the capsule twice; radius and height are absolute.
            capsule->center = capsule->center.get() + row->colliderShift;
            capsule->radius = 6.0f;
            capsule->height = 30.0f;
        }
        if (boss) boss->transform().SetLocalScale({row->scale, row->scale, row->scale});
    }
    SetRunnerThresholds(row->maxGrow, row->GrowtokillBoss);
    mGrow = row->mGrow;
    mGrow1 = row->mGrow1;
    setAnimControls();
    // The row can only set the flag: a row without it leaves a flag that is already true alone.
    if (row->Deathafter) Deathafter = true;
}

void Enemy_Boss::setAnimControls() {
    FindBossAnimator();
    FindPivot();
}

engine::Sequence Enemy_Boss::Fight() {
    return bossattack::Fight(*this, &Enemy_Boss::isdead);
}

// A runner whose scale just equals maxGrow counts as fully grown; with no runner the flight takes
// mGrow. The argument is not used.
engine::Sequence Enemy_Boss::WaitAfterDead(float /*Growing*/) {
    PlayerController* runner = Runner();
    bool grown = runner && runner->scale() >= runner->maxGrow;
    int32_t flight = grown ? mGrow1 : mGrow;
    if (engine::RigidBody* body = rigidbody.get()) {
        // The body stops being kinematic before it gets its velocity; wait makes it kinematic
        // again when the flight is over.
        body->isKinematic = false;
        body->SetVelocity(kFlightVelocity);
    }
    SetBossBool(BossAnim::kStartMidair, true);
    co_await engine::WaitSeconds{static_cast<float>(flight)};
    Deathafter = true;
    SetBossBool(BossAnim::kStartMidair, false);
    StartSequence(wait(1));
}

// Every pause hangs on t except the last. With t = 1 the panel is filled after 1 second, the label
// written at 1.5, Claim shown a frame later, the camera changed at about 2.5 and the result
// finished at about 4.5.
engine::Sequence Enemy_Boss::wait(float t) {
    co_await engine::WaitSeconds{t};
    FillResult();
    // The boss stops where it is.
    if (engine::RigidBody* body = rigidbody.get()) body->isKinematic = true;
    co_await engine::WaitSeconds{0.5f * t};
    // Must come before Claim is shown, because a claim pays whatever number this label holds.
    SetLabel(BossStregth.get(), ShowScore());
    HitFloor = true;
    co_await engine::WaitEndOfFrame{};
    engine::SetActiveIfLive(Claim, true);
    co_await engine::WaitSeconds{t};
    HideRunnerCam();
    engine::SetActiveIfLive(camDupli, true);
    co_await engine::WaitSeconds{2};
    FinishResult();
}

// The health bar starts this instead of calling Death when the level played divides by its
// BossLevelNumber: with 5, a saved level of 4 means level 5 is being played, and it ends here.
engine::Sequence Enemy_Boss::BossDeathAnim() {
    return DeathAnim(/*dragonDeath=*/true, /*dupliCam=*/false);
}

// Does not move the boss: the health bar sets isdead before calling this, and Update starts the
// flight from that flag.
void Enemy_Boss::Death() {
    engine::SetActiveIfLive(TapTapText, false);
    MissionSystem::KillBoss(world());
}

engine::Sequence Enemy_Boss::Bosswon() {
    return bossattack::Bosswon(*this);
}

// The whole text must be one int32_t. "+250" gives 250, while "", "12a", "+-5" and a number out of
// range all give nothing.
std::optional<int32_t> Enemy_Boss::LabelAmount() const {
    std::string text = BossStregth ? BossStregth->text : std::string();
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no leading '+', which a decimal label may still carry.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    int32_t value = 0;
    auto [end, err] = std::from_chars(first, last, value);
    if (text.empty() || err != std::errc() || end != last) {
        engine::Log::Error(gameObject().name + ": Enemy_Boss.BossStregth does not hold a pay-out: \"" + text +
                           "\"");
        return std::nullopt;
    }
    return value;
}

void Enemy_Boss::OnClaimEvevt() {
    // PayClaim checks this too, but only after the video call below, which a repeated tap must not
    // reach.
    if (claimed()) return;
    MineSDKManager::Instance(world()).ShowHiddenVideo();
    loadthescene();
}

void Enemy_Boss::LoadSceneClaimCoins() {
    PayClaim(true);
}

void Enemy_Boss::loadthescene() {
    PayClaim(false);
}

void Enemy_Boss::PayClaim(bool twice) {
    if (claimed()) return;
    std::optional<int32_t> v = LabelAmount();
    if (!v) return;
    const bool bonus = RunLevel::isBonus(world());
    if (twice) engine::Log::Error("奖励1+" + std::to_string(*v));
    engine::Log::Error((bonus ? "奖励2+" : "奖励3+") + std::to_string(*v));
    // Widened before doubling: 2,000,000,000 claimed twice is 4,000,000,000, more than an int32_t
    // holds.
    PayOnce(int64_t{*v} * (twice ? 2 : 1), !bonus);
}

void Enemy_Boss::ResetBoss() {
    if (ResetBonusLevel()) return;
    engine::World& w = world();
    RunLevel* loader = RunLevel::registered(w).get();
    // The second remainder brings negative levels into 0..4: -1 gives -1, then 4. Without a loader
    // the level counts as remainder 0.
    int32_t r = loader ? ((loader->levelNumber() % 5) + 5) % 5 : 0;
    if (r == 0) {
        CamChanges_Boss(true);
    } else if (r <= 2) {
        CamChanges_Boss(true);
        engine::SetActiveIfLive(w.FindWithTag(BossTags::kEndWalls), false);
    } else {
        CamChanges_Boss(false);
    }
}
