// Particle effects: playing and stopping, one-shot bursts that remove their object when done, effects
// that freeze with game time, child effects, and the game's random sequence left alone.
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Resources.h"

using namespace engine;

namespace {

// Plays short particle effects in a world stepped frame by frame and checks their particle counts,
// their state and what happens to their objects. A helper builds an effect with a known setup: a
// burst of 12, lives of 0.25 s and a cycle of 0.5 s. Tests then play, stop or freeze it and run
// past one of these times. An effect left to itself ends once its cycle is over and its last
// particle has died.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem* Effect(const char* name, bool playOnAwake) {
        GameObject& obj = world.CreateObject(name);
        // The object is inactive while the fields are set, so that waking it at the end starts a
        // playOnAwake effect with these values and not with the defaults.
        obj.SetActive(false);
        auto* ps = obj.AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->duration = 0.5f;
        ps->startLifetime = 0.25f;
        ps->burstCount = 12;
        ps->emissionRate = 0;
        obj.SetActive(true);
        return ps;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so that a product just under a whole number does
        // not lose one: 0.3 s gives 18 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Frame();
    }
    World world;
};

TEST_F(ParticleSystemTest, PlayBurstsThenTheEffectEndsAfterItsDurationAndLastParticle) {
    ParticleSystem* ps = Effect("HammerEfx", false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Play();  // a playing effect goes on as it is
    EXPECT_EQ(ps->particleCount(), 12);

    Run(0.3f);
    EXPECT_EQ(ps->particleCount(), 0) << "each lives 0.25 s";
    EXPECT_TRUE(ps->isPlaying()) << "the cycle lasts 0.5 s";
    Run(0.25f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->gameObject().activeSelf()) << "no stop action";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLiveParticlesFadeOut) {
    ParticleSystem* ps = Effect("FireOut", false);
    ps->looping = true;
    ps->emissionRate = 60;
    ps->Play();
    Run(1.0f);
    EXPECT_TRUE(ps->isPlaying()) << "a looping effect goes on past its duration";
    int live = ps->particleCount();
    // A rate of 60 a second with lives of 0.25 s keeps about 15 alive, more than the opening burst
    // of 12.
    EXPECT_GT(live, 12);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), live);
    EXPECT_TRUE(ps->IsAlive());
    Run(0.3f);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    // The second true removes the live particles at once; the plain Stop above let them run out.
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneShotCopyPlaysByItselfAndRemovesItsObject) {
    scenetest::ContentFolder content;
    content.Template("Effects/Crunch", R"({"name": "Crunch", "components": [{"type": "ParticleSystem",
        "duration": 0.2, "startLifetime": 0.3, "startSpeed": 2, "burstCount": 8, "emissionRate": 0,
        "stopAction": "Destroy", "startColor": "#FF8000"}]})");
    // Hides the fixture's world, because this one has to be built from the content folder.
    World world(content.Options());
    auto tmpl = world.resources().Load("Effects/Crunch");
    ASSERT_TRUE(tmpl);
    GameObject* copy = Instantiate(world, *tmpl, InstantiateParams{nullptr, Vec3(1, 2, 3), std::nullopt});
    ASSERT_TRUE(copy);
    Ref<GameObject> handle(copy);
    auto* ps = copy->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_EQ(ps->particles()[0].position, Vec3(1, 2, 3));
    EXPECT_EQ(ps->particles()[0].color, Color::FromRgb8(255, 128, 0));

    for (int i = 0; i < 60 && handle; ++i) world.Frame();
    EXPECT_FALSE(handle) << "gone once its last particle died";
    // The cycle ends at 0.2 s but the particles live 0.3 s, so the object has to outlast its own
    // duration.
    EXPECT_GE(world.time().time, 0.3);
}

TEST_F(ParticleSystemTest, EffectsHoldStillWhileTheGameIsFrozen) {
    ParticleSystem* ps = Effect("BloodHurt", true);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    ps->Stop(true, true);
    ps->Play();
    ASSERT_EQ(ps->particleCount(), 12);
    ps->gravityModifier = 1;
    world.time().timeScale = 0;
    Vec3 before = ps->particles()[0].position;
    // Two seconds is eight particle lives, so a full count shows that ageing stands still as well
    // as movement.
    Run(2.0f);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_EQ(ps->particles()[0].position, before);
    world.time().timeScale = 1;
    Run(0.1f);
    EXPECT_NE(ps->particles()[0].position, before);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheObjectsForwardAxis) {
    ParticleSystem* ps = Effect("Up", false);
    ps->coneAngle = 0;
    ps->startSpeed = 3;
    // Turned −90° about x, the effect points up.
    ps->transform().SetEulerAngles({-90, 0, 0});
    ps->Play();
    for (const Particle& p : ps->particles()) {
        // With no cone spread each particle leaves along +z, which the turn maps to +y: velocity
        // (0, 3, 0).
        EXPECT_NEAR(p.velocity.y, 3.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 0.0f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheEffectsOnChildObjects) {
    ParticleSystem* parent = Effect("CelebrationFx", false);
    GameObject& child = world.CreateObject("Confetti", &parent->transform());
    auto* confetti = child.AddComponent<ParticleSystem>();
    confetti->playOnAwake = false;
    parent->Play();
    EXPECT_TRUE(confetti->isPlaying());
    parent->Stop();
    EXPECT_FALSE(confetti->isPlaying());
    // With false the child is left out: its stopped effect stays stopped.
    parent->Play(false);
    EXPECT_FALSE(confetti->isPlaying());
    // A hidden effect does not play.
    child.SetActive(false);
    parent->Play();
    EXPECT_FALSE(confetti->isPlaying());
}

TEST_F(ParticleSystemTest, EffectsDoNotDrawFromTheGamesRandomNumbers) {
    World other;
    for (int i = 0; i < 5; ++i) Effect("Burst", true);
    Run(0.5f);
    // Both worlds begin with the same random sequence, so draws by the five effects would put the
    // first one out of step with the untouched one.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(world.random().Range(0, 1000), other.random().Range(0, 1000));
}

TEST_F(ParticleSystemTest, ADisableStopActionHidesTheObject) {
    ParticleSystem* ps = Effect("Swirl", false);
    ps->stopAction = ParticleStopAction::Disable;
    ps->Play();
    Run(0.6f);
    // The object is hidden but not destroyed, so ps can still be read.
    EXPECT_FALSE(ps->gameObject().activeSelf());
}

}  // namespace
