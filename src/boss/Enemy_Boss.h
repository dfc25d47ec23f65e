// The boss fighter on the boss-fight object at the end of an ordinary level: it picks the level's boss
// by level number, strikes the player at a fixed interval, dies by a knock-back flight or (every fifth
// level) a death animation, fills the result panel and pays out the claim.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "boss/BossFighterBase.h"
#include "boss/BossTables.h"
#include "platform/core/World.h"

class Enemy_Boss : public BossFighterBase {
public:
    // The row of the boss table (data/tables/boss.json, by level number mod 100) for a level; nothing on
    // the levels that end without a fight.
    static std::optional<BossRow> RowFor(engine::World& world, int32_t currentlevel);

    // The boss is dead. Shared by the whole game and kept across scene loads: the next boss start-up
    // clears it, the boss health bar sets it. (Held where the runner reads it too.)
    static bool& isdead(engine::World& w) { return RunFighter::ordinaryBossDead(w); }

    // Set by the component itself.
    int32_t mGrow = 0;   // flight seconds when the player is not fully grown
    int32_t mGrow1 = 0;  // flight seconds when the player is fully grown
    bool returnDead = false;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void LoadBoss() override;
    void setAnimControls();
    void Death();
    // The result panel pays once: whichever claim comes first (the plain one, the double one, however
    // many fingers or rewarded answers reach it) pays, saves and reloads; later ones do nothing.
    void OnClaimEvevt();
    void LoadSceneClaimCoins() override;
    bool takesRunnerEndings() const override { return true; }
    void loadthescene();
    void ResetBoss();

    engine::Sequence Fight() override;
    engine::Sequence WaitAfterDead(float Growing);
    engine::Sequence wait(float t);
    engine::Sequence BossDeathAnim();
    engine::Sequence Bosswon();

protected:
    bool& BossDead() override { return isdead(world()); }
    std::string_view FighterName() const override { return "Enemy_Boss"; }

private:
    // The pay-out written on the multiplier label; nothing (with an error line) when it is not a number.
    std::optional<int32_t> LabelAmount() const;
    // Pays the label once, or twice for the double claim, saves the level and reloads; only the first
    // claim of the panel gets here.
    void PayClaim(bool twice);
};
