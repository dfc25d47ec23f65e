/*
 * Keeps four missions whose progress, target and claim hour live in the preference store under key
 * names held by the records, while the open flag sits on the record itself. OnEnable fills in
 * first targets, works out the open flags and sets the claim buttons. Progress arrives through
 * static calls that end in Report, which adds to an open mission only. Collecting is split into
 * two independent halves, Reward for the coins and Claim for the next round, each with its own
 * once-only flag, so neither relies on the other having run.
 */
#include "economy/MissionSystem.h"

#include <algorithm>
#include <limits>
#include <string>

#include "economy/SaveKeys.h"
#include "platform/core/Clock.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(MissionSystem) {
    GOBBLE_FIELD(Fruit_ClaimButton);
    GOBBLE_FIELD(HitSoldier_ClaimButton);
    GOBBLE_FIELD(Boss_ClaimButton);
    GOBBLE_FIELD(Wall_ClaimButton);
    GOBBLE_FIELD(FruitCount_Text);
    GOBBLE_FIELD(SoldierCount_Text);
    GOBBLE_FIELD(BossCount_Text);
    GOBBLE_FIELD(WallCount_Text);
    GOBBLE_FIELD(FruitTime_Text);
    GOBBLE_FIELD(SoldierTime_Text);
    GOBBLE_FIELD(BossTime_Text);
    GOBBLE_FIELD(WallTime_Text);
    GOBBLE_FIELD(Fruit_TimeLeft);
    GOBBLE_FIELD(FruitMission);
    GOBBLE_FIELD(currentHour);
    GOBBLE_FIELD(CoinUpdateText);
    GOBBLE_FIELD(FruitM);
    GOBBLE_FIELD(BossM);
    GOBBLE_FIELD(WallM);
    GOBBLE_FIELD(SoldierM);
    GOBBLE_OP(CoinsCollect250);
    GOBBLE_OP(CoinsKill5Soldiers);
    GOBBLE_OP(CoinsKillBoss);
    GOBBLE_OP(CoinsBreak10Walls);
    GOBBLE_OP(ClaimFruit);
    GOBBLE_OP(HitSoldierClaim);
    GOBBLE_OP(Claim_Killboss);
    GOBBLE_OP(Claim_Breakwall);
}

namespace {

// Used only while no target is saved; each claim doubles the saved one, so 5 goes to 10, then 20.
constexpr int32_t kFirstTarget = 5;
constexpr int32_t kFirstWallTarget = 10;
// A claimed mission reopens this many (folded) hours after its claim.
constexpr int64_t kReopenHours = 6;
constexpr int32_t kFoodReward = 250;
constexpr int32_t kSoldierReward = 250;
constexpr int32_t kBossReward = 500;
constexpr int32_t kWallReward = 250;

// Saved values are 32-bit; a sum or a doubling that would pass either end stops there.
int32_t Saturated(int64_t v) {
    // Clamping comes before the narrowing cast, and callers widen to 64 bits before adding or
    // multiplying: 2147483600 + 250 gives 2147483647.
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Describe(const engine::Ref<engine::Text>& label, const MissionDatacardPtr& record, const char* before,
              const char* after, const engine::Prefs& prefs) {
    // A missing label or record leaves the old text; otherwise a target of 5 reads "Kill 5
    // Soldiers".
    if (!label || !record) return;
    label->text = before + std::to_string(prefs.GetInt(record->M_Limit)) + after;
}

// Holds references to the component's own fields, so it must not outlive the call that builds it.
struct MissionSlot {
    const MissionDatacardPtr& record;
    const engine::Ref<engine::Button>& claim;
    int32_t firstTarget;
};

}  // namespace

int32_t MissionSystem::FoldedHour(int hour) {
    // 15 folds to 3, while midnight stays 0 and noon stays 12.
    return hour <= 12 ? hour : hour - 12;
}

void MissionSystem::OnEnable() {
    // Without this guard a second enable would find the instance already registered, by this very
    // component, and destroy its own object.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    engine::World& w = world();
    if (!instance(w)) {
        instance(w) = engine::Ref(this);
        // Report falls back on these records once no screen is live, so they are handed over at
        // registration.
        MissionRecords::Of(w).Remember({FruitM, SoldierM, BossM, WallM});
    } else {
        // A second missions screen goes; the rest of its start-up still runs for this call.
        w.Destroy(&gameObject());
    }

    currentHour = FoldedHour(w.clock().LocalHour());
    engine::Prefs& prefs = w.prefs();
    const MissionSlot slots[] = {{FruitM, Fruit_ClaimButton, kFirstTarget},
                                 {SoldierM, HitSoldier_ClaimButton, kFirstTarget},
                                 {BossM, Boss_ClaimButton, kFirstTarget},
                                 {WallM, Wall_ClaimButton, kFirstWallTarget}};
    for (const MissionSlot& slot : slots) {
        MissionDatacard* r = slot.record.get();
        if (!r) continue;
        // Written only when absent, so a doubled target survives a restart, and before the button
        // check below, which reads it.
        if (!prefs.HasKey(r->M_Limit)) prefs.SetInt(r->M_Limit, slot.firstTarget);
        // Claimed at hour 3, the mission opens from 9 on; at 8 it stays closed. The 64-bit sum
        // cannot overflow on any saved value.
        r->M_Bool = int64_t{currentHour} >= int64_t{prefs.GetInt(r->M_ClaimTime)} + kReopenHours;
        if (engine::Button* b = slot.claim.get())
            b->interactable = prefs.GetInt(r->M_Name) >= prefs.GetInt(r->M_Limit);
    }
}

void MissionSystem::CollectFruit(engine::World& world) {
    Report(world, MissionRecords::kFood);
}

void MissionSystem::HitSoldier(engine::World& world) {
    Report(world, MissionRecords::kSoldiers);
}

void MissionSystem::KillBoss(engine::World& world) {
    Report(world, MissionRecords::kBosses);
}

void MissionSystem::BreakWall(engine::World& world) {
    Report(world, MissionRecords::kWalls);
}

void MissionSystem::Report(engine::World& world, MissionRecords::Mission mission) {
    MissionDatacard* record = nullptr;
    if (MissionSystem* live = instance(world).get()) {
        // Indexed by the mission number, so the order must match MissionRecords::Mission; the
        // fields are declared in another order.
        const MissionDatacardPtr* own[] = {&live->FruitM, &live->SoldierM, &live->BossM, &live->WallM};
        record = own[mission]->get();
    } else if (MissionRecords* records = world.GetSystem<MissionRecords>()) {
        record = records->last(mission).get();
    }
    if (!record || !record->M_Bool) return;
    engine::Prefs& prefs = world.prefs();
    const int32_t progress = prefs.GetInt(record->M_Name);
    // Counting goes on past the target and stops at the largest 32-bit value instead of
    // overflowing.
    if (progress < std::numeric_limits<int32_t>::max()) prefs.SetInt(record->M_Name, progress + 1);
}

void MissionSystem::Update() {
    const engine::Prefs& prefs = world().prefs();
    Describe(FruitCount_Text, FruitM, "Collect ", " \n Food Collectables", prefs);
    Describe(SoldierCount_Text, SoldierM, "Kill ", " Soldiers", prefs);
    Describe(BossCount_Text, BossM, "Kill ", " Bosses", prefs);
    Describe(WallCount_Text, WallM, "Break ", " Walls", prefs);
}

void MissionSystem::Reward(MissionRecords::Mission mission, int32_t coins) {
    // Kept per mission and in memory only, so one mission's payout leaves the other three payable.
    if (paid_[mission]) return;
    paid_[mission] = true;
    engine::Prefs& prefs = world().prefs();
    const int32_t balance = Saturated(int64_t{prefs.GetInt(SaveKeys::kCoins)} + coins);
    prefs.SetInt(SaveKeys::kCoins, balance);
    if (CoinUpdateText) CoinUpdateText->text = std::to_string(balance);
}

void MissionSystem::CoinsCollect250() {
    Reward(MissionRecords::kFood, kFoodReward);
}

void MissionSystem::CoinsKill5Soldiers() {
    Reward(MissionRecords::kSoldiers, kSoldierReward);
}

void MissionSystem::CoinsKillBoss() {
    Reward(MissionRecords::kBosses, kBossReward);
}

void MissionSystem::CoinsBreak10Walls() {
    Reward(MissionRecords::kWalls, kWallReward);
}

void MissionSystem::Claim(MissionRecords::Mission mission, const MissionDatacardPtr& record,
                          const engine::Ref<engine::Button>& claim) {
    // The record check comes first, so a call without a record does not use up the one claim.
    if (!record || closed_[mission]) return;
    closed_[mission] = true;
    engine::Prefs& prefs = world().prefs();
    prefs.SetInt(record->M_Limit, Saturated(int64_t{prefs.GetInt(record->M_Limit)} * 2));
    prefs.SetInt(record->M_Name, 0);
    prefs.SetInt(record->M_ClaimTime, currentHour);
    record->M_Bool = false;
    if (engine::Button* b = claim.get()) b->interactable = false;
}

void MissionSystem::ClaimFruit() {
    Claim(MissionRecords::kFood, FruitM, Fruit_ClaimButton);
}

void MissionSystem::HitSoldierClaim() {
    Claim(MissionRecords::kSoldiers, SoldierM, HitSoldier_ClaimButton);
}

void MissionSystem::Claim_Killboss() {
    Claim(MissionRecords::kBosses, BossM, Boss_ClaimButton);
}

void MissionSystem::Claim_Breakwall() {
    Claim(MissionRecords::kWalls, WallM, Wall_ClaimButton);
}
