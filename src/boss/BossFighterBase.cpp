/*
 * Runs the parts of a boss fight that do not depend on which fighter is used. Start has the
 * fighter load its boss, and spawn puts the chosen template under this object, where
 * FindBossAnimator and FindPivot look for it. SpeedUp then times the attacks. The fight pays out
 * by one of two routes, FinishResult with a flight multiplier or DeathAnim with a fixed one, and
 * both leave the amount in total. PayOnce saves the claim and reloads the game scene.
 */
#include "boss/BossFighterBase.h"

#include <string>

#include "boss/BossNames.h"
#include "boss/CHealth.h"
#include "economy/MissionSystem.h"
#include "economy/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/BossResult.h"
#include "player/PHealth.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"
#include "player/RunLevel.h"
#include "player/RunScreens.h"

GOBBLE_REGISTER_BASE(BossFighterBase) {
    GOBBLE_FIELD(Banim);
    GOBBLE_FIELD(pivot);
    GOBBLE_FIELD(FMtimer);
    GOBBLE_FIELD(timer);
    GOBBLE_FIELD(SpdUp);
    GOBBLE_FIELD(UiScore);
    GOBBLE_FIELD(player);
    GOBBLE_FIELD(deathCanvas);
    GOBBLE_FIELD(Claim);
    GOBBLE_FIELD(Total);
    GOBBLE_FIELD(GrowText);
    GOBBLE_FIELD(CoinTxt);
    GOBBLE_FIELD(BossStregth);
    GOBBLE_FIELD(ChestSlider);
    GOBBLE_FIELD(KeyCount);
    GOBBLE_FIELD(total);
    GOBBLE_FIELD(rigidbody);
    GOBBLE_FIELD(Playerdead);
    GOBBLE_FIELD(StartPosition);
    GOBBLE_FIELD(start);
    GOBBLE_FIELD(PSLevelWon);
    GOBBLE_FIELD(camDupli);
    GOBBLE_FIELD(TapTapText);
    GOBBLE_FIELD(End_target);
    GOBBLE_FIELD(BossMolds);
    GOBBLE_FIELD(HitFloor);
}

namespace {

constexpr float kFlightLength = 46;
constexpr int32_t kDeathAnimMultiplier = 15;
constexpr int kGameSceneIndex = 1;
const engine::Vec3 kBonusRunnerScale{2.5f, 2.5f, 2.5f};

using bossresult::Saturate;
using bossresult::SetLabel;

}  // namespace

// The boss-dead flag outlives a scene load, so without this reset a new fight would begin with its
// boss already dead. The reset follows LoadBoss, so code in there still sees the previous fight's
// value.
void BossFighterBase::Start() {
    LoadBoss();
    BossDead() = false;
    total = 0;
    start = StartPosition ? StartPosition->transform().localPosition().z : 0;
}

FightResultPanel BossFighterBase::resultPanel() {
    return {GrowText.get(), CoinTxt.get(), ChestSlider.get(), KeyCount.get(), Claim.get(),
            deathCanvas.get(), Total.get(), BossStregth.get(), camDupli.get()};
}

// Looked up anew on each call and null when the player object or its component is absent, so
// callers have to test the result.
PlayerController* BossFighterBase::Runner() const {
    return player ? player->GetComponent<PlayerController>() : nullptr;
}

PHealth* BossFighterBase::RunnerHealth() const {
    return player ? player->GetComponent<PHealth>() : nullptr;
}

void BossFighterBase::SetBossBool(std::string_view name, bool value) {
    if (engine::Animator* a = Banim.get()) a->SetBool(name, value);
}

// The answer depends on the level alone: it is true in a bonus level even when there was no runner
// to scale.
bool BossFighterBase::ScaleRunnerForBonus() {
    if (!RunLevel::isBonus(world())) return false;
    if (PlayerController* runner = Runner()) runner->transform().SetLocalScale(kBonusRunnerScale);
    return true;
}

// Without a loader, a saved value of 4 means level 5 is being played. The sum is made in 64 bits
// so that the largest saved value cannot overflow before Saturate narrows it.
int32_t BossFighterBase::CurrentLevel() {
    engine::World& w = world();
    if (RunLevel* loader = RunLevel::registered(w).get()) return loader->levelNumber();
    return Saturate(int64_t{w.prefs().GetInt(SaveKeys::kLevel)} + 1);
}

void BossFighterBase::SetRunnerThresholds(float maxGrow, float GrowtokillBoss) {
    if (PlayerController* runner = Runner()) {
        runner->maxGrow = maxGrow;
        runner->GrowtokillBoss = GrowtokillBoss;
    }
}

// A negative index, one past the end or an empty template slot is logged and leaves boss and
// End_target as they were.
void BossFighterBase::spawn(int32_t num) {
    if (num < 0 || static_cast<size_t>(num) >= BossMolds.size() || !BossMolds[num]) {
        engine::Log::Error(gameObject().name + ": " + std::string(FighterName()) + ".BossMolds[" +
                           std::to_string(num) + "] is missing");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(world(), *BossMolds[num], &transform());
    if (!copy) return;
    // FindPivot finds the boss by this name, so the copy must be renamed before that lookup runs.
    copy->name = std::string(BossPaths::kBossName);
    boss = engine::Ref(copy);
    if (End_target) End_target->SetActive(true);
}

// The search follows child order and stops at the first hit. Banim is emptied first so that a
// search without a result does not keep the previous boss's animator.
void BossFighterBase::FindBossAnimator() {
    Banim = nullptr;
    for (engine::Transform* child : transform().children()) {
        if (auto* a = child->gameObject().GetComponentInChildren<engine::Animator>()) {
            Banim = engine::Ref(a);
            break;
        }
    }
    SetBossBool(BossAnim::kDeath, false);
}

// When the boss or its hip bone is not found, pivot becomes null but Offset keeps its earlier
// value.
void BossFighterBase::FindPivot() {
    engine::Transform* spawned = transform().Find(BossPaths::kBossName);
    engine::Transform* hips = spawned ? spawned->Find(BossPaths::kPivot) : nullptr;
    pivot = engine::Ref(hips ? &hips->gameObject() : nullptr);
    if (hips) Offset = hips->position() - transform().position();
}

// The timer is not reset here. The shared cycle in bossattack::Fight clears SpdUp as it begins,
// then sets it again and zeroes timer after a strike. Call this only while SpdUp is set, or a
// further attack starts on each call once the interval has passed.
void BossFighterBase::SpeedUp() {
    timer += world().time().deltaTime;
    if (timer > FMtimer) StartSequence(Fight());
}

// Whole lengths only: with start at 10 and z at 150, 140 / 46 is cut to 3 and the multiplier is 4.
// A boss that has not moved gets 1.
int32_t BossFighterBase::ShowScore() const {
    double z = transform().localPosition().z;
    return Saturate(int64_t{bossresult::TruncToInt((z - start) / kFlightLength)} + 1);
}

void BossFighterBase::FillResult() {
    PlayerController* runner = Runner();
    bossresult::FillResult({GrowText.get(), CoinTxt.get(), ChestSlider.get(), KeyCount.get()},
                           world().prefs(), runner ? runner->GrowScore : 0, runner ? runner->CoinScore : 0,
                           UiScore ? UiScore->heldKeys() : 0);
}

// The runner's camera is known through the health bar on this same object; a fighter without one
// has nothing to switch off.
void BossFighterBase::HideRunnerCam() {
    if (CHealth* bar = gameObject().GetComponent<CHealth>()) engine::SetActiveIfLive(bar->PlayerCam, false);
}

void BossFighterBase::FinishResult() {
    engine::SetActiveIfLive(deathCanvas, true);
    PlayerController* runner = Runner();
    int64_t scores = runner ? int64_t{runner->GrowScore} + runner->CoinScore : 0;
    // A multiplier of 4 with 30 grow and 20 coins pays 200. Sum and product are made in 64 bits,
    // and only the result is narrowed.
    total = Saturate(int64_t{ShowScore()} * scores);
    SetLabel(Total.get(), total);
    SetLabel(BossStregth.get(), total);
    bossresult::MakeClaimInteractable(Claim.get());
    HideRunnerCam();
}

// Flight distance plays no part here: 30 grow and 20 coins pay 750 wherever the boss stands.
// Unlike FinishResult, this also shows the claim object and leaves the runner's camera alone.
void BossFighterBase::ShowDeathPayout() {
    engine::SetActiveIfLive(Claim, true);
    engine::SetActiveIfLive(deathCanvas, true);
    PlayerController* runner = Runner();
    int64_t scores = runner ? int64_t{runner->GrowScore} + runner->CoinScore : 0;
    total = Saturate(scores * kDeathAnimMultiplier);
    bossresult::MakeClaimInteractable(Claim.get());
    SetLabel(Total.get(), total);
    SetLabel(BossStregth.get(), total);
}

// Does nothing unless the boss-dead flag is already set, so raise the flag before starting this.
// The pay-out comes about five seconds in: two for the death pose, three more after the unlock.
engine::Sequence BossFighterBase::DeathAnim(bool dragonDeath, bool dupliCam) {
    if (!BossDead()) co_return;
    if (dragonDeath) SetBossBool(BossAnim::kDragonDeath, true);
    SetBossBool(BossAnim::kDeath, true);
    if (UiScore) UiScore->EnterUIState(UIState::empty);
    if (PHealth* h = RunnerHealth()) h->SetMaxHealth();
    engine::SetActiveIfLive(TapTapText, false);
    co_await engine::WaitSeconds{2};
    // The labels are filled before ShowDeathPayout brings up the panel, so they are ready when it
    // appears.
    FillResult();
    if (PSLevelWon) {
        engine::Vec3 at = transform().position() - engine::Vec3(0, 2, 0);
        engine::Instantiate(world(), *PSLevelWon,
                            engine::InstantiateParams{&transform(), at, engine::math::Identity()});
    }
    if (dupliCam) engine::SetActiveIfLive(camDupli, true);
    if (UiScore) UiScore->Unlock();
    co_await engine::WaitSeconds{3};
    ShowDeathPayout();
    MissionSystem::KillBoss(world());
}

// A caller has to test claimed() first, because this sets the flag without checking it. The save
// comes before Load, which replaces the scene this fight lives in.
void BossFighterBase::PayOnce(int64_t coins, bool advanceLevel) {
    claimed_ = true;
    bossresult::SaveLevelClaim(world().prefs(), coins, advanceLevel, UiScore ? UiScore->heldKeys() : 0);
    Load();
}

void BossFighterBase::Load() {
    if (RunLevel* loader = RunLevel::registered(world()).get()) loader->DestroyLoaded();
    world().LoadScene(kGameSceneIndex);
}

bool BossFighterBase::ResetBonusLevel() {
    engine::World& w = world();
    if (!RunLevel::isBonus(w)) return false;
    RunLevel* loader = RunLevel::registered(w).get();
    if (engine::GameObject* hammer = loader ? loader->hammer() : nullptr) hammer->SetActive(true);
    // Everything parented to the fighter goes, including a win effect that DeathAnim placed here,
    // not just the boss.
    for (engine::Transform* child : transform().children()) w.Destroy(&child->gameObject());
    return true;
}

// The two tagged objects are switched in opposition: true shows the boss one and hides the wall
// one, false does the reverse.
void BossFighterBase::CamChanges_Boss(bool thisbool) {
    engine::SetActiveIfLive(world().FindWithTag(PlayerTags::kCamChangeWall), !thisbool);
    engine::SetActiveIfLive(world().FindWithTag(PlayerTags::kCamChangeBoss), thisbool);
}
