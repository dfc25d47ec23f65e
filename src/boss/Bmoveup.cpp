#include "boss/Bmoveup.h"

#include <string>

#include "boss/BossAttack.h"
#include "boss/BossResult.h"
#include "boss/CHealth.h"
#include "boss/PHealth.h"
#include "boss/RageBar.h"
#include "economy/MissionSystem.h"
#include "economy/SaveKeys.h"
#include "flow/LoadLevel.h"
#include "flow/ScoreUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"

GOBBLE_REGISTER(Bmoveup) {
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
    GOBBLE_FIELD(color_Follow);
    GOBBLE_OP(LoadSceneClaimCoins);
    GOBBLE_OP(loadthescene);
    GOBBLE_OP(clearall);
    GOBBLE_OP(ResetBoss);
    GOBBLE_OP(Death);
}

namespace {

using bossresult::Saturate;
using bossresult::SetLabel;

namespace BossAnim {
constexpr std::string_view kDeath = "death";
}  // namespace BossAnim

constexpr std::string_view kBossName = "BOSS";
constexpr std::string_view kHipsPath = "BOSS/Root/Hips";
constexpr std::string_view kEnvironmentTag = "Environment";
constexpr float kFlightLength = 46;
constexpr int32_t kDeathAnimMultiplier = 15;
constexpr int kGameSceneIndex = 1;
constexpr float kTrailGrowth = 0.001f;
constexpr float kFlightSeconds = 5;
const engine::Vec3 kLaunchVelocity{0, 10, 50};

}  // namespace

std::optional<Bmoveup::BossRow> Bmoveup::RowFor(int32_t currentlevel) {
    int32_t r = ((currentlevel % 5) + 5) % 5;
    switch (r) {
        case 0:
            return BossRow{7, 2.3f, 1.5f};
        case 1:
            return BossRow{5, 1.5f, 1.0f};
        case 2:
            return BossRow{6, 1.8f, 1.2f};
        default:
            return std::nullopt;
    }
}

PlayerController* Bmoveup::Runner() const {
    return player ? player->GetComponent<PlayerController>() : nullptr;
}

PHealth* Bmoveup::RunnerHealth() const {
    return player ? player->GetComponent<PHealth>() : nullptr;
}

void Bmoveup::SetBossBool(std::string_view name, bool value) {
    if (engine::Animator* a = Banim.get()) a->SetBool(name, value);
}

void Bmoveup::Start() {
    LoadBoss();
    isdead(world()) = false;
    total = 0;
    ColorFollow = false;
    start = StartPosition ? StartPosition->transform().localPosition().z : 0;
}

void Bmoveup::Update() {
    if (SpdUp) SpeedUp();
    if (ColorFollow && color_Follow && End_target &&
        transform().position().z > End_target->transform().position().z) {
        engine::Transform& trail = color_Follow->transform();
        engine::Vec3 s = trail.localScale();
        trail.SetLocalScale({s.x, s.y, s.z + kTrailGrowth});
        if (HitFloor) ColorFollow = false;
    }
    if (isdead(world()) && !Deathafter) {
        if (engine::RigidBody* body = rigidbody.get()) body->SetVelocity(kLaunchVelocity);
        // The limbs fly with the hips: placing the hips alone would leave the rest of the ragdoll behind.
        for (auto& b : ragdollbodies) {
            if (b && !b->isKinematic) b->SetVelocity(kLaunchVelocity);
        }
        if (pivot) pivot->transform().SetPosition(transform().position() + Offset);
        StartSequence(WaitAfterDead());
    }
}

void Bmoveup::OnCollisionEnter(engine::Collision& c) {
    if (FinalHit || !c.gameObject || !c.gameObject->CompareTag(kEnvironmentTag)) return;
    engine::Log::Error(">>>>>>>>>>wwweee");
    FinalHit = true;
    StartSequence(wait(2));
}

void Bmoveup::LoadBoss() {
    engine::World& w = world();
    PlayerController* runner = Runner();
    if (LoadLevel::isBonus(w)) {
        if (runner) runner->transform().SetLocalScale({2.5f, 2.5f, 2.5f});
        return;
    }
    LoadLevel* loader = LoadLevel::instance(w).get();
    int32_t level = loader ? loader->currentlevel : Saturate(int64_t{w.prefs().GetInt(SaveKeys::kLevel)} + 1);
    std::optional<BossRow> row = RowFor(level);
    if (!row) return;
    int32_t count = static_cast<int32_t>(BossMolds.size());
    spawn(count > 0 ? w.random().Range(0, count) : 0);
    if (boss) boss->transform().SetLocalScale({row->scale, row->scale, row->scale});
    if (runner) {
        runner->maxGrow = row->maxGrow;
        runner->GrowtokillBoss = row->GrowtokillBoss;
    }
    setAnimControls();
}

void Bmoveup::spawn(int32_t num) {
    if (num < 0 || static_cast<size_t>(num) >= BossMolds.size() || !BossMolds[num]) {
        engine::Log::Error(gameObject().name + ": Bmoveup.BossMolds[" + std::to_string(num) + "] is missing");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(world(), *BossMolds[num], &transform());
    if (!copy) return;
    copy->name = std::string(kBossName);
    boss = engine::Ref(copy);
    if (End_target) End_target->SetActive(true);
}

void Bmoveup::setAnimControls() {
    Banim = nullptr;
    for (engine::Transform* child : transform().children()) {
        if (auto* a = child->gameObject().GetComponentInChildren<engine::Animator>()) {
            Banim = engine::Ref(a);
            break;
        }
    }
    SetBossBool(BossAnim::kDeath, false);
    ragdollbodies.clear();
    ragdollcolliders.clear();
    for (engine::RigidBody* b : gameObject().GetComponentsInChildren<engine::RigidBody>(true))
        ragdollbodies.emplace_back(b);
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true))
        ragdollcolliders.emplace_back(c);
    ToggleRagdoll(false);
    engine::Transform* hips = transform().Find(kHipsPath);
    pivot = engine::Ref(hips ? &hips->gameObject() : nullptr);
    if (hips) Offset = hips->position() - transform().position();
}

void Bmoveup::ToggleRagdoll(bool state) {
    if (engine::Animator* a = Banim.get()) a->SetEnabled(!state);
    for (auto& b : ragdollbodies) {
        if (b) b->isKinematic = !state;
    }
    for (auto& c : ragdollcolliders) {
        if (c) c->SetEnabled(state);
    }
}

void Bmoveup::SetRagdollKinematic(bool kinematic) {
    for (auto& b : ragdollbodies) {
        if (b) b->isKinematic = kinematic;
    }
}

void Bmoveup::SpeedUp() {
    timer += world().time().deltaTime;
    if (timer > FMtimer) StartSequence(Fight());
}

engine::Sequence Bmoveup::Fight() {
    return bossattack::Fight(*this, &Bmoveup::isdead);
}

engine::Sequence Bmoveup::WaitAfterDead() {
    co_await engine::WaitSeconds{kFlightSeconds};
    Deathafter = true;
    if (engine::RigidBody* body = rigidbody.get()) body->SetVelocity({0, 0, 0});
    // The ragdoll, launched with the body, stops with it and falls where it is.
    for (auto& b : ragdollbodies) {
        if (b && !b->isKinematic) b->SetVelocity({0, 0, 0});
    }
    engine::Log::Error(",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,");
}

void Bmoveup::FillResult() {
    PlayerController* runner = Runner();
    bossresult::FillResult({GrowText.get(), CoinTxt.get(), ChestSlider.get(), KeyCount.get()},
                           world().prefs(), runner ? runner->GrowScore : 0, runner ? runner->CoinScore : 0,
                           UiScore ? UiScore->Keys : 0);
}

void Bmoveup::FinishResult() {
    engine::SetActiveIfLive(deathCanvas.get(), true);
    PlayerController* runner = Runner();
    int64_t scores = runner ? int64_t{runner->GrowScore} + runner->CoinScore : 0;
    total = Saturate(int64_t{ShowScore()} * scores);
    SetLabel(Total.get(), total);
    SetLabel(BossStregth.get(), total);
    bossresult::MakeClaimInteractable(Claim.get());
    if (CHealth* bar = gameObject().GetComponent<CHealth>())
        engine::SetActiveIfLive(bar->PlayerCam.get(), false);
}

engine::Sequence Bmoveup::wait(float t) {
    engine::Log::Info("jsgiusg");
    co_await engine::WaitSeconds{t};
    FillResult();
    if (engine::RigidBody* body = rigidbody.get()) body->isKinematic = true;
    co_await engine::WaitSeconds{0.5f * t};
    SetRagdollKinematic(true);
    SetLabel(BossStregth.get(), ShowScore());
    HitFloor = true;
    co_await engine::WaitEndOfFrame{};
    SetRagdollKinematic(false);
    engine::SetActiveIfLive(Claim.get(), true);
    if (UiScore) UiScore->Unlock();
    co_await engine::WaitSeconds{t};
    if (CHealth* bar = gameObject().GetComponent<CHealth>())
        engine::SetActiveIfLive(bar->PlayerCam.get(), false);
    engine::SetActiveIfLive(camDupli.get(), true);
    co_await engine::WaitSeconds{2};
    FinishResult();
}

int32_t Bmoveup::ShowScore() const {
    double distance = double{transform().localPosition().z} - start;
    int32_t multiplier = Saturate(int64_t{bossresult::TruncToInt(distance / kFlightLength)} + 1);
    engine::Log::Error("eww" + std::to_string(distance));
    engine::Log::Error("jjjjjjjj" + std::to_string(multiplier));
    return multiplier;
}

engine::Sequence Bmoveup::BossDeathAnim() {
    if (!isdead(world())) co_return;
    SetBossBool(BossAnim::kDeath, true);
    if (UiScore) UiScore->EnterUIState(UIState::empty);
    if (PHealth* h = RunnerHealth()) h->SetMaxHealth();
    engine::SetActiveIfLive(TapTapText.get(), false);
    co_await engine::WaitSeconds{2};
    FillResult();
    if (PSLevelWon) {
        engine::Vec3 at = transform().position() - engine::Vec3(0, 2, 0);
        engine::Instantiate(world(), *PSLevelWon,
                            engine::InstantiateParams{&transform(), at, engine::math::Identity()});
    }
    engine::SetActiveIfLive(camDupli.get(), true);
    if (UiScore) UiScore->Unlock();
    co_await engine::WaitSeconds{3};
    engine::SetActiveIfLive(Claim.get(), true);
    engine::SetActiveIfLive(deathCanvas.get(), true);
    PlayerController* runner = Runner();
    int64_t scores = runner ? int64_t{runner->GrowScore} + runner->CoinScore : 0;
    total = Saturate(scores * kDeathAnimMultiplier);
    bossresult::MakeClaimInteractable(Claim.get());
    SetLabel(Total.get(), total);
    SetLabel(BossStregth.get(), total);
    MissionSystem::KillBoss(world());
}

void Bmoveup::Death() {
    ToggleRagdoll(true);
    engine::SetActiveIfLive(TapTapText.get(), false);
    ColorFollow = true;
    MissionSystem::KillBoss(world());
}

engine::Sequence Bmoveup::RacDollDelay() {
    co_await engine::WaitSeconds{2};
    engine::Log::Warning("waiting");
    ToggleRagdoll(false);
    if (engine::Animator* a = Banim.get()) a->SetEnabled(false);
}

engine::Sequence Bmoveup::Bosswon() {
    return bossattack::Bosswon(*this);
}

void Bmoveup::LoadSceneClaimCoins() {
    PayClaim(2);
}

void Bmoveup::loadthescene() {
    PayClaim(1);
}

void Bmoveup::PayClaim(int32_t times) {
    // The panel pays once, whichever claim reaches it first.
    if (claimed_) return;
    claimed_ = true;
    bossresult::SaveLevelClaim(world().prefs(), int64_t{total} * times, true, UiScore ? UiScore->Keys : 0);
    Load();
}

void Bmoveup::Load() {
    if (LoadLevel* loader = LoadLevel::instance(world()).get()) loader->DestroyLoaded();
    world().LoadScene(kGameSceneIndex);
}

void Bmoveup::clearall() {
    world().prefs().DeleteAll();
    Load();
}

void Bmoveup::ResetBoss() {
    engine::World& w = world();
    LoadLevel* loader = LoadLevel::instance(w).get();
    if (LoadLevel::isBonus(w)) {
        if (loader && loader->Hammmer) loader->Hammmer->SetActive(true);
        for (engine::Transform* child : transform().children()) w.Destroy(&child->gameObject());
        return;
    }
    if (loader && loader->Hammmer) loader->Hammmer->SetActive(false);
    int32_t r = loader ? ((loader->currentlevel % 5) + 5) % 5 : 0;
    CamChanges_Boss(r <= 2);
    RageBar::Rage(w) = 0;
}

void Bmoveup::CamChanges_Boss(bool thisbool) {
    engine::SetActiveIfLive(world().FindWithTag(PlayerTags::kCamChangeWall), !thisbool);
    engine::SetActiveIfLive(world().FindWithTag(PlayerTags::kCamChangeBoss), thisbool);
}
