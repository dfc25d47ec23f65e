// What the shipped game scene shows at the runner's big moments: a burst where it falls dead, confetti
// around it after the final blow, and at the bonus level's hammer blow confetti at three spots and the
// hammer badge popping up; and where its glide at the end of the track goes.
#include <gtest/gtest.h>

#include <vector>

#include "boss/CHealth.h"
#include "flow/GameAtLevel.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class GameSceneCelebrations : public ::testing::Test {
protected:
    void Load(int level, int bonusLevelCount) {
        ASSERT_EQ(game_test::LoadGameAtLevel(world, level, bonusLevelCount), std::nullopt);
        world.Frame();
        player = PlayerController::instance(world).get();
        ASSERT_NE(player, nullptr);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.Frame();
    }
    // Particles alive under `root` that stand above the runner's feet, where the camera sees them.
    int VisibleParticles(const GameObject& root) const {
        const float feet = player->transform().position().y;
        int n = 0;
        for (const ParticleSystem* ps : root.GetComponentsInChildren<ParticleSystem>()) {
            for (const Particle& p : ps->particles()) n += p.position.y > feet ? 1 : 0;
        }
        return n;
    }
    // The copies of an effect template the runner spawned under itself.
    std::vector<GameObject*> Spawned(const std::string& name) const {
        std::vector<GameObject*> out;
        for (Transform* child : player->transform().children()) {
            if (child->gameObject().name.rfind(name, 0) == 0) out.push_back(&child->gameObject());
        }
        return out;
    }

    World world;
    PlayerController* player = nullptr;
};

TEST_F(GameSceneCelebrations, TheFallenRunnerLeavesABurstAboveTheGround) {
    Load(2, 3);
    player->deathParticleFX();
    Run(0.3f);
    std::vector<GameObject*> bursts = Spawned(player->deathEffect ? player->deathEffect->name() : "-");
    ASSERT_EQ(bursts.size(), 1u) << "no death burst";
    EXPECT_GT(VisibleParticles(*bursts[0]), 10);
    // It is a moment, not a fixture: it goes by itself.
    Run(2);
    world.Frame();
    EXPECT_TRUE(Spawned(player->deathEffect->name()).empty());
}

TEST_F(GameSceneCelebrations, TheFinalKickSetsOffConfettiAroundTheRunner) {
    Load(2, 3);
    ASSERT_NE(player->castlHealth.get(), nullptr);
    player->castlHealth->health() = 10;
    player->waitPAnim = true;
    player->StartSequence(player->Damage());
    Run(1.5f);
    ASSERT_NE(player->WinLevel.get(), nullptr) << "no victory effect";
    EXPECT_TRUE(player->WinLevel->activeInHierarchy());
    EXPECT_TRUE(player->WinLevel->transform().IsChildOf(player->transform()));
    EXPECT_GT(VisibleParticles(*player->WinLevel), 10);
}

TEST_F(GameSceneCelebrations, TheHammerBlowSetsOffConfettiAtThreeSpotsAndPopsTheBadgeUp) {
    Load(5, 0);
    std::vector<Vec3> spots;
    for (const auto& spot :
         {player->Hammer_BonusLevel_Transform, player->Hammer_BonusLevel_Transform1,
          player->Hammer_BonusLevel_Transform2}) {
        ASSERT_NE(spot.get(), nullptr) << "a hammer spot is missing";
        spots.push_back(spot->transform().position());
    }
    EXPECT_NE(spots[0], spots[1]);
    EXPECT_NE(spots[1], spots[2]);
    ASSERT_NE(player->HammerButtonON.get(), nullptr) << "no hammer badge";
    Transform* icon = player->HammerButtonON->transform().Find("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->gameObject().activeSelf()) << "the badge shows before the blow";

    player->HammerPEffect();
    Run(0.2f);
    ASSERT_TRUE(player->HammerEfx);
    std::vector<GameObject*> confetti = Spawned(player->HammerEfx->name());
    ASSERT_EQ(confetti.size(), 3u);
    for (GameObject* c : confetti) EXPECT_GT(VisibleParticles(*c), 10);
    // The badge pops up larger than its size and settles into its gentle pulse.
    EXPECT_TRUE(icon->gameObject().activeInHierarchy());
    EXPECT_GT(icon->localScale().x, 1.1f);
    Run(1);
    EXPECT_TRUE(icon->gameObject().activeInHierarchy());
    EXPECT_NEAR(icon->localScale().x, 1.04f, 0.05f);
}

TEST_F(GameSceneCelebrations, TheGlideAtTheEndOfTheTrackHeadsForTheFightsStop) {
    Load(2, 3);
    ASSERT_NE(player->End.get(), nullptr);
    EXPECT_TRUE(player->End->CompareTag("Target"));
    ASSERT_NE(player->Boss.get(), nullptr);
    EXPECT_TRUE(player->End->transform().IsChildOf(player->Boss->transform()));
}

}  // namespace
