// The ragdoll boss fighter: the boss fight of Enemy_Boss with a boss whose bones carry rigid bodies and
// colliders, a steeper launch, a trail that stretches behind the flying boss, a pay-out from its own
// total, a shorter boss table and an operation that wipes every save.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "boss/BossFighterBase.h"
#include "boss/BossTables.h"
#include "platform/core/World.h"

namespace engine {
class Collider;
class RigidBody;
struct Collision;
}  // namespace engine

class Bmoveup : public BossFighterBase {
public:
    // The row of the ragdoll table (data/tables/ragdoll.json, by level number mod 5) for a level; nothing
    // on the levels that end without a fight.
    static std::optional<BossRow> RowFor(engine::World& world, int32_t currentlevel);

    // The ragdoll boss is dead; its own flag, apart from Enemy_Boss's. Start-up clears it and nothing in
    // the game sets it: a level that uses this fighter raises it.
    struct Shared {
        bool isdead = false;
    };
    static bool& isdead(engine::World& w) { return w.Statics<Shared>().isdead; }

    // The trail is stretching.
    bool ColorFollow = false;
    // The trail; its local z scale grows while the boss flies.
    engine::Ref<engine::GameObject> color_Follow;
    // The boss has hit the environment and the result sequence is under way.
    bool FinalHit = false;
    // The burst where the flying boss comes down.
    engine::Prefab landingBurst;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& c) override;

    void LoadBoss() override;
    void setAnimControls();
    // Ragdoll on: the animator stops, the bones' bodies move under physics and their colliders count.
    void ToggleRagdoll(bool state);
    // Also logs the distance flown and the multiplier.
    int32_t ShowScore() const override;
    void Death();
    void LoadSceneClaimCoins() override;
    bool takesRunnerEndings() const override { return false; }
    void loadthescene();
    // Every save goes; the game then starts as on a fresh install.
    void clearall();
    void ResetBoss();

    engine::Sequence Fight() override;
    engine::Sequence WaitAfterDead();
    engine::Sequence wait(float t);
    engine::Sequence BossDeathAnim();
    engine::Sequence Bosswon();
    engine::Sequence RacDollDelay();

    const std::vector<engine::Ref<engine::RigidBody>>& ragdollBodies() const { return ragdollbodies; }
    const std::vector<engine::Ref<engine::Collider>>& ragdollColliders() const { return ragdollcolliders; }

protected:
    bool& BossDead() override { return isdead(world()); }
    std::string_view FighterName() const override { return "Bmoveup"; }

private:
    // The landing burst waits for the ragdoll to come down to the ground the fight's body met.
    void LandingBurst();
    bool burstPending_ = false;
    float groundY_ = 0;
    float burstWait_ = 0;

    std::vector<engine::Ref<engine::RigidBody>> ragdollbodies;
    std::vector<engine::Ref<engine::Collider>> ragdollcolliders;

    void SetRagdollKinematic(bool kinematic);
    // Pays `total` this many times, saves the level and reloads; only the panel's first claim gets here.
    void PayClaim(int32_t times);
};
