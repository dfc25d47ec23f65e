#include "economy/MissionSystem.h"

#include <limits>

#include "platform/core/Clock.h"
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
}

namespace {

constexpr int32_t kFirstTarget = 5;
constexpr int32_t kFirstWallTarget = 10;
// A claimed mission reopens this many (folded) hours after its claim.
constexpr int64_t kReopenHours = 6;

struct MissionSlot {
    const MissionDatacardPtr& record;
    const engine::Ref<engine::Button>& claim;
    int32_t firstTarget;
};

}  // namespace

int32_t MissionSystem::FoldedHour(int hour) {
    return hour <= 12 ? hour : hour - 12;
}

void MissionSystem::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    engine::World& w = world();
    if (!instance(w)) {
        instance(w) = this;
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
        if (!prefs.HasKey(r->M_Limit)) prefs.SetInt(r->M_Limit, slot.firstTarget);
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
        const MissionDatacardPtr* own[] = {&live->FruitM, &live->SoldierM, &live->BossM, &live->WallM};
        record = own[mission]->get();
    } else if (MissionRecords* records = world.GetSystem<MissionRecords>()) {
        record = records->last(mission).get();
    }
    if (!record || !record->M_Bool) return;
    engine::Prefs& prefs = world.prefs();
    const int32_t progress = prefs.GetInt(record->M_Name);
    if (progress < std::numeric_limits<int32_t>::max()) prefs.SetInt(record->M_Name, progress + 1);
}
