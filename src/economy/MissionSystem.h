// The missions screen: four missions (food, soldiers, bosses, walls), each with a saved progress
// counter, a saved target and a claim hour. The runner and the boss fight report progress; a mission
// counts while it is open, and reopens six hours (on a folded twelve-hour clock) after its claim.
#pragma once

#include <array>

#include <cstdint>

#include "economy/MissionDatacard.h"
#include "platform/core/World.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class MissionSystem : public engine::Component {
public:
    // The registered missions screen; a second one destroys its own object.
    struct Shared {
        engine::Ref<MissionSystem> instance;
    };
    static engine::Ref<MissionSystem>& instance(engine::World& w) { return w.Statics<Shared>().instance; }

    // The four claim controls.
    engine::Ref<engine::Button> Fruit_ClaimButton;
    engine::Ref<engine::Button> HitSoldier_ClaimButton;
    engine::Ref<engine::Button> Boss_ClaimButton;
    engine::Ref<engine::Button> Wall_ClaimButton;
    // The mission descriptions.
    engine::Ref<engine::Text> FruitCount_Text;
    engine::Ref<engine::Text> SoldierCount_Text;
    engine::Ref<engine::Text> BossCount_Text;
    engine::Ref<engine::Text> WallCount_Text;
    // Held for the layout.
    engine::Ref<engine::Text> FruitTime_Text;
    engine::Ref<engine::Text> SoldierTime_Text;
    engine::Ref<engine::Text> BossTime_Text;
    engine::Ref<engine::Text> WallTime_Text;
    engine::Ref<engine::Text> Fruit_TimeLeft;
    bool FruitMission = false;
    // The folded hour (0..12) taken at start-up.
    int32_t currentHour = 0;
    // Shows the coin balance after a reward.
    engine::Ref<engine::Text> CoinUpdateText;
    MissionDatacardPtr FruitM;
    MissionDatacardPtr BossM;
    MissionDatacardPtr WallM;
    MissionDatacardPtr SoldierM;

    // Start-up: registration, targets, open flags and claim controls.
    void OnEnable() override;
    // The four descriptions from the saved targets.
    void Update() override;

    // Rewards of the claim controls: the coins go up and the balance shows. Each mission's reward pays and
    // its claim closes once per screen, however many presses reach them (availability is worked out only
    // at start-up, and a claim closes the mission).
    void CoinsCollect250();
    void CoinsKill5Soldiers();
    void CoinsKillBoss();
    void CoinsBreak10Walls();
    // Claims: the target doubles, progress clears, the claim hour is stored and the mission closes.
    void ClaimFruit();
    void HitSoldierClaim();
    void Claim_Killboss();
    void Claim_Breakwall();

    // Progress reports: +1 on the mission's saved progress while the mission is open. They are safe
    // with no live missions screen: they count against the records of the last registered one, and do
    // nothing when none was ever registered in this run.
    static void CollectFruit(engine::World& world);
    static void HitSoldier(engine::World& world);
    static void KillBoss(engine::World& world);
    static void BreakWall(engine::World& world);

    // The hour of the local clock folded onto 0..12 (13:00 to 23:59 read as 1 to 11).
    static int32_t FoldedHour(int hour);

private:
    void Reward(MissionRecords::Mission mission, int32_t coins);
    void Claim(MissionRecords::Mission mission, const MissionDatacardPtr& record,
               const engine::Ref<engine::Button>& claim);
    static void Report(engine::World& world, MissionRecords::Mission mission);
    bool firstEnabled_ = false;
    // Per mission, in the order of MissionRecords::Mission: paid out, closed.
    std::array<bool, 4> paid_{};
    std::array<bool, 4> closed_{};
};
