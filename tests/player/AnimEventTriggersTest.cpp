// The animation event hooks: clip events become sounds through the sound manager, bursts at the fist and
// the foot, and camera shakes; and the player's own clips name only operations that exist.
#include "player/AnimEventTriggers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioManager_New.h"
#include "audio/AudioTestContent.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"

namespace {

using engine::RecordingAudioOutput;

// A rig whose animator plays one clip holding the events under test, beside a sound manager whose clips
// are named after its fields.
class AnimEventTriggersTest : public ::testing::Test {
protected:
    // Splices the given JSON event list into the rig's only clip, writes the whole scene, loads it
    // in a new world and runs it to the end. Tests then only look at what is left: started sounds,
    // burst objects, playing particles and live impulses. A further call in the same test replaces
    // the world and the output, so pointers taken from the earlier run must not be used again.
    void Load(const std::string& events) {
        for (const char* c : {"punchSound", "KickSound", "GunSound", "death", "EnemyHit", "fumbleHit", "walk",
                              "winningSound", "confySound"}) {
            audiotest::WriteWav(content, std::string("audio/Sfx/") + c + ".wav", 0.4f);
        }
        // The rig refers to these templates by path, while the copies they make carry the inner
        // name, and that is the one Roots searches for.
        content.Template("Fx/Punch", R"({"name": "PunchBurst", "components": [{"type": "ParticleSystem"}]})");
        content.Template("Fx/Kick", R"({"name": "KickBurst", "components": [{"type": "ParticleSystem"}]})");
        content.Write("scenes/build.json", R"({"scenes": ["game"]})");
        // The rig is moved and turned by 90 degrees, so a fist's local position differs from its
        // world position and a mix-up would show. The manager's particles do not play on their
        // own, so one that plays was started by an event, and they loop so that they are still
        // playing when the run ends. The cimp reference, 12, is the rig itself, which holds the
        // ImpulseSource.
        content.Scene("game", R"({"objects": [
            {"name": "SoundManager", "components": [{"type": "AudioManager_New", "audSource": 2,
                "punchSound": "Sfx/punchSound", "KickSound": "Sfx/KickSound", "GunSound": "Sfx/GunSound",
                "death": "Sfx/death", "EnemyHit": "Sfx/EnemyHit", "fumbleHit": "Sfx/fumbleHit",
                "walk": "Sfx/walk", "winningSound": "Sfx/winningSound", "confySound": "Sfx/confySound",
                "BloodHurt": 3, "swirlBruiser": 4, "CelebrationFx1": 5, "CelebrationFx2": 6}],
             "children": [{"id": 2, "name": "Fx", "components": [{"type": "AudioSource"}]},
                {"id": 3, "name": "BloodHurt", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": true}]},
                {"id": 4, "name": "swirlBruiser", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": true}]},
                {"id": 5, "name": "CelebrationFx1", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": true}]},
                {"id": 6, "name": "CelebrationFx2", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": true}]}]},
            {"name": "Rig", "position": [5, 0, 0], "rotation": [0, 90, 0], "components": [
                {"type": "Animator", "controller": {"clips": [{"name": "Act", "length": 1, "events": )" +
                                  events + R"(}], "states": [{"name": "Act", "clip": "Act"}]}},
                {"type": "ImpulseSource"},
                {"type": "AnimEventTriggers", "punchParticle": "Fx/Punch", "kickParticle": "Fx/Kick",
                 "Fist": 10, "Leg": 11, "cimp": {"ref": 12}}],
             "id": 12,
             "children": [{"id": 10, "name": "Fist", "position": [0.5, 1.5, 0.8]},
                          {"id": 11, "name": "Leg", "position": [-0.3, 0.2, 0.6]}]}
        ]})");
        world = std::make_unique<engine::World>(content.Options());
        // The audio system takes ownership of the recorder and hands back a plain pointer to it.
        // It has to be in place before the scene loads, so that no start is missed.
        output = engine::AudioSystem::Of(*world).SetOutput(std::make_unique<RecordingAudioOutput>());
        ASSERT_EQ(world->LoadSceneNow("game"), std::nullopt);
        // Past every event of the clip.
        for (int i = 0; i < 90; ++i) world->Frame();
    }
    // Names come in the order the sounds started, without their folder, and a clip started twice
    // is listed twice.
    std::vector<std::string> Started() const {
        std::vector<std::string> names;
        for (const auto& e : output->starts()) names.push_back(e.clip);
        return names;
    }
    // Looks only at objects without a parent, so a burst attached to the rig or to its fist would
    // not be found.
    std::vector<engine::GameObject*> Roots(const std::string& name) const {
        std::vector<engine::GameObject*> found;
        for (engine::Transform* r : world->rootTransforms()) {
            if (r->gameObject().name == name) found.push_back(&r->gameObject());
        }
        return found;
    }
    // The name must be a child of SoundManager in the scene written by Load, since the lookup
    // result is used unchecked.
    bool Playing(const char* burst) const {
        return world->FindByPath(std::string("SoundManager/") + burst)
            ->GetComponent<engine::ParticleSystem>()
            ->isPlaying();
    }

    scenetest::ContentFolder content;
    std::unique_ptr<engine::World> world;
    // Belongs to the audio system of the current world and is valid only as long as that world.
    RecordingAudioOutput* output = nullptr;
};

TEST_F(AnimEventTriggersTest, TwoPunchesInOneClipMakeTwoBurstsAtTheFistAndTwoOverlappingSounds) {
    // The events are 0.1 seconds apart, so the second punch comes right behind the first and must
    // neither replace its burst nor swallow its sound.
    Load(R"([{"time": 0.2, "op": "Punch"}, {"time": 0.3, "op": "Punch"}])");
    EXPECT_EQ(Started(), (std::vector<std::string>{"punchSound", "punchSound"}));
    EXPECT_EQ(output->StartCount("punchSound"), 2);
    std::vector<engine::GameObject*> bursts = Roots("PunchBurst");
    ASSERT_EQ(bursts.size(), 2u);
    // Read after the run, which works because the clip holds only events and never moves the fist.
    engine::Vec3 fist = world->FindByPath("Rig/Fist")->transform().position();
    for (engine::GameObject* b : bursts) {
        EXPECT_EQ(b->transform().parent(), nullptr);
        EXPECT_NEAR(b->transform().position().x, fist.x, 1e-4);
        EXPECT_NEAR(b->transform().position().y, fist.y, 1e-4);
        EXPECT_NEAR(b->transform().position().z, fist.z, 1e-4);
        // A unit quaternion with w near 1 means no rotation. A burst that took over the rig's 90
        // degree turn would have w near 0.707.
        EXPECT_NEAR(b->transform().rotation().w, 1, 1e-5);
    }
    EXPECT_NE(bursts[0], bursts[1]);
}

TEST_F(AnimEventTriggersTest, AKickMakesItsBurstAtTheLeg) {
    Load(R"([{"time": 0.2, "op": "Kick"}])");
    EXPECT_EQ(Started(), std::vector<std::string>{"KickSound"});
    std::vector<engine::GameObject*> bursts = Roots("KickBurst");
    ASSERT_EQ(bursts.size(), 1u);
    engine::Vec3 leg = world->FindByPath("Rig/Leg")->transform().position();
    EXPECT_NEAR(bursts[0]->transform().position().x, leg.x, 1e-4);
    EXPECT_NEAR(bursts[0]->transform().position().z, leg.z, 1e-4);
    EXPECT_TRUE(Roots("PunchBurst").empty());
}

// Each row names one event with the exact clips and particles it should start; anything more fails
// as well. Rows with empty lists check that the event passes without a sound or a burst.
TEST_F(AnimEventTriggersTest, EachSoundEventPlaysItsEffect) {
    struct Case {
        const char* op;
        std::vector<std::string> clips;
        std::vector<const char*> bursts;
    };
    const Case cases[] = {
        {"ShootSound", {"GunSound"}, {}},
        {"playDeathSound", {"death"}, {}},
        {"PlayerhitEnemy", {"EnemyHit"}, {}},
        {"WallBreaksound", {}, {}},
        {"FumbleSound", {"fumbleHit"}, {"BloodHurt"}},
        {"PlayWalkSound", {"walk"}, {}},
        {"CheeringSound", {"winningSound", "confySound"}, {"CelebrationFx1", "CelebrationFx2"}},
        {"SwirlEffect", {}, {"swirlBruiser"}},
        // Without a runner in the scene its effects are skipped.
        {"DeathFX", {}, {}},
        {"Confitte", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Loading again for each row gives it a fresh world, so sounds and looping particles from
        // the row before cannot leak in.
        Load(std::string(R"([{"time": 0.2, "op": ")") + c.op + R"("}])");
        EXPECT_EQ(Started(), c.clips);
        for (const char* b : {"BloodHurt", "swirlBruiser", "CelebrationFx1", "CelebrationFx2"}) {
            // The list holds plain C strings, and comparing two of those would compare addresses.
            // Searching for a string_view compares the text.
            bool expected =
                std::find(c.bursts.begin(), c.bursts.end(), std::string_view(b)) != c.bursts.end();
            EXPECT_EQ(Playing(b), expected) << b;
        }
        // Only the shake event may move the camera, so none of these rows leaves an impulse
        // behind.
        EXPECT_EQ(engine::ImpulseManager::Of(*world).activeCount(), 0u);
    }
}

TEST_F(AnimEventTriggersTest, AShakeEventSendsOneImpulseFromTheSource) {
    // The event sits late in the clip so that its impulse is still active when the run ends and
    // can be counted.
    Load(R"([{"time": 0.9, "op": "shake"}])");
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(engine::ImpulseManager::Of(*world).activeCount(), 1u);
}

// The player's clips are the contract: every event they fire is one of the hooks, and every hook is fired
// by some clip.
TEST(PlayerClipsTest, ThePlayersClipsFireEveryHookAndNothingElse) {
    // Spelled out by hand and not read from the type, so renaming or dropping an operation in code
    // or in a clip makes this test fail until the list is changed too.
    const std::set<std::string> hooks = {
        "Punch",          "ShootSound",     "Kick",        "playDeathSound", "DeathFX",
        "PlayerhitEnemy", "WallBreaksound", "FumbleSound", "PlayWalkSound",  "CheeringSound",
        "SwirlEffect",    "Confitte",       "shake"};
    engine::World world;
    std::string error;
    // This is the player's real controller, loaded by a world with default options, unlike the
    // made-up rig above.
    engine::AnimatorControllerRef controller =
        engine::AnimationAssets::Of(world).LoadController("Player/Runner", error);
    ASSERT_TRUE(controller) << error;
    const engine::TypeInfo* type = engine::TypeRegistry::Find("AnimEventTriggers");
    ASSERT_NE(type, nullptr);
    std::set<std::string> fired;
    for (const engine::AnimationClipRef& clip : controller->clips) {
        for (const engine::AnimationEvent& e : clip->events) {
            // Catches an event that is not a hook and names the clip it sits in, which the set
            // comparison below could not tell.
            EXPECT_TRUE(hooks.count(e.op)) << clip->name << ": " << e.op;
            fired.insert(e.op);
        }
    }
    // Covers the other direction: a hook that no clip fires is missing from the set. Hooks fired
    // by several clips count once.
    EXPECT_EQ(fired, hooks);
    // The names must also exist as operations on the registered type, as a clip finds its hook by
    // this string.
    for (const std::string& h : hooks) EXPECT_NE(type->FindOp(h), nullptr) << h;
}

}  // namespace
