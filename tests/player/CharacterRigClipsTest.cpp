// The shipped character rigs and their clips: every clip and controller of the player, the preview model,
// the soldier and the bosses loads, every state finds its clip, and the clips that must be seen move the
// hands and feet of the real rigs (and the shop's kicks and victory poses do not repeat each other).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/scene/Resources.h"

using namespace engine;

namespace {

// Loads the shipped animation files and measures how far the hands and feet of real rigs travel.
// Spawn supplies a character, LimbsAt plays one state on it and samples these four limbs, and
// FarthestMove reduces two samples to one distance. That distance is used in two ways: one clip at
// two times must move, and two clips at the same time must differ. The paths start below the rig's
// pivot, and their fixed order lets limbs be compared by index.
constexpr std::array<const char*, 4> kExtremities = {"Chest/ArmL/ElbowL/HandL", "Chest/ArmR/ElbowR/HandR",
                                                     "LegL/KneeL/FootL", "LegR/KneeR/FootR"};

// One of the shipped characters, its animator and the path of its rig's pivot.
struct Character {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    // Path from the root, put in front of each limb's path because the rigs do not share one
    // skeleton root.
    std::string pivot;
};

// When the character cannot be loaded or found, root and animator stay null, so callers check
// animator before passing the result to LimbsAt.
Character Spawn(World& world, const std::string& who) {
    Character c;
    if (who == "player") {
        EXPECT_EQ(world.LoadSceneNow("game"), std::nullopt);
        // A frame runs before the character is used, here and for the instantiated ones, so that
        // it has started up by the time its state is forced.
        world.Frame();
        c.root = world.FindWithTag("Player");
        c.pivot = "Body";
    } else {
        auto tmpl = world.resources().Load(who);
        EXPECT_NE(tmpl, nullptr) << who;
        if (!tmpl) return c;
        c.root = Instantiate(world, *tmpl, InstantiateParams{nullptr, Vec3{0, 0, 0}, std::nullopt});
        world.Frame();
        // rfind with position 0 tests for a prefix: "BossMolds/Boss0" gets "Root/Hips",
        // "Level/SwordSoldier" gets "Body".
        c.pivot = who.rfind("BossMolds/", 0) == 0 ? "Root/Hips" : "Body";
    }
    if (c.root) c.animator = c.root->GetComponent<Animator>();
    return c;
}

// World positions of the hands and feet at each of `times` (seconds into `state`, increasing), with `clip`
// put in `slot` first and the bool `hold` set.
std::vector<std::vector<Vec3>> LimbsAt(World& world, Character& c, const char* state, const char* hold,
                                       const char* slot, const char* clip, std::vector<float> times) {
    std::vector<std::vector<Vec3>> out;
    // An empty slot leaves the controller alone and plays the state's own clip.
    if (slot[0]) {
        std::string error;
        AnimationClipRef replacement = AnimationAssets::Of(world).LoadClip(clip, error);
        EXPECT_NE(replacement, nullptr) << clip << ": " << error;
        // The override wraps the current controller, so its states and transitions stay and only
        // the clip in this slot changes. It is installed before Play, so the state starts with the
        // replacement.
        auto over = std::make_shared<AnimatorOverrideController>(c.animator->controller());
        EXPECT_TRUE(over->SetClip(slot, replacement)) << slot;
        c.animator->SetController(over);
    }
    // The bool that keeps the state from being left at once.
    if (hold[0]) c.animator->SetBool(hold, true);
    c.animator->Play(state);
    // A zero step applies the state's first pose. Without it a sample at time 0 would read the
    // pose left from before Play, since the loop below takes no step for it.
    c.animator->Tick(0);
    // Runs on from one sample to the next, which is why times must increase: an earlier time would
    // take no steps and repeat the last pose.
    float now = 0;
    for (float at : times) {
        // Small steps, as frames would take them.
        while (now < at - 1e-4f) {
            // The last step is shortened so as not to pass the sample time; 0.3 s takes about
            // eighteen steps. The small tolerance in the loop keeps a rounding remainder from
            // adding one more.
            const float step = std::min(1.0f / 60, at - now);
            c.animator->Tick(step);
            now += step;
        }
        // Catches a state that was left early, whose limbs would otherwise be measured in some
        // other state.
        EXPECT_EQ(c.animator->currentStateName(), state) << "at " << at << " s";
        std::vector<Vec3> limbs;
        for (const char* limb : kExtremities) {
            Transform* part = c.root->transform().Find(c.pivot + "/" + limb);
            EXPECT_NE(part, nullptr) << c.pivot << "/" << limb;
            // A missing limb is already reported, and the zero keeps the later limbs at their
            // usual index.
            limbs.push_back(part ? part->position() : Vec3{0});
        }
        out.push_back(limbs);
    }
    return out;
}

// Takes the largest distance, not the sum, so one moving limb is enough. Empty lists give 0, which
// fails the callers' threshold instead of passing unnoticed.
float FarthestMove(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    float far = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) far = std::max(far, glm::distance(a[i], b[i]));
    return far;
}

TEST(CharacterRigClipsTest, EveryClipAndControllerOfTheCharactersLoadsAndEveryStateFindsItsClip) {
    World world;
    const std::filesystem::path anim = world.contentDir() / "anim";
    std::vector<std::string> clips, controllers;
    for (const char* folder : {"Player", "Boss", "Level"}) {
        for (const auto& entry : std::filesystem::directory_iterator(anim / folder)) {
            const std::string file = entry.path().filename().string();
            // Cutting at the first dot drops the double extension: "Runner.controller.json" in
            // Player becomes "Player/Runner", the form the loaders take.
            const std::string asset = std::string(folder) + "/" + file.substr(0, file.find('.'));
            // Of the Level folder only the soldier's files belong to the characters; the rest is
            // skipped.
            if (std::string_view(folder) == "Level" && asset.find("Soldier") == std::string::npos) continue;
            if (file.ends_with(".clip.json")) clips.push_back(asset);
            if (file.ends_with(".controller.json")) controllers.push_back(asset);
        }
    }
    // Guards against a scan that finds too little: with empty lists the loops below would pass
    // without checking anything.
    for (const char* expected : {"Player/Runner", "Player/Preview", "Boss/Boss", "Level/SwordSoldier"})
        EXPECT_NE(std::find(controllers.begin(), controllers.end(), expected), controllers.end()) << expected;
    for (const std::string& path : clips) {
        std::string error;
        AnimationClipRef clip = AnimationAssets::Of(world).LoadClip(path, error);
        ASSERT_NE(clip, nullptr) << path << ": " << error;
        EXPECT_FALSE(clip->curves.empty()) << path << " poses nothing";
    }
    for (const std::string& path : controllers) {
        std::string error;
        AnimatorControllerRef controller = AnimationAssets::Of(world).LoadController(path, error);
        ASSERT_NE(controller, nullptr) << path << ": " << error;
        for (const AnimatorState& state : controller->states)
            EXPECT_NE(controller->FindClip(state.clip), nullptr) << path << " state " << state.name;
    }
}

struct MotionCase {
    const char* who;
    const char* state;
    const char* hold;  // the bool that keeps the state; "" for none
    const char* slot;  // "" plays the state's own clip
    const char* clip;
    float from, to;  // seconds into the state
};

TEST(CharacterRigClipsTest, TheClipsThatMustBeSeenMoveTheHandsOrFeetOfTheShippedRigs) {
    // Where a slot is given, the shop clip replaces the one in that slot before the state plays.
    // Each time window ends while the state is still active, as LimbsAt checks.
    const MotionCase cases[] = {
        {"player", "Run", "", "", "", 0.0f, 0.3f},
        {"player", "Punch", "Punch", "", "", 0.0f, 0.15f},
        {"player", "Die", "death", "", "", 0.0f, 1.0f},
        {"player", "Kick", "Kick", "Kick", "Player/Kick0", 0.0f, 0.3f},
        {"player", "Kick", "Kick", "Kick", "Player/Kick1", 0.0f, 0.3f},
        {"player", "Kick", "Kick", "Kick", "Player/Kick2", 0.0f, 0.3f},
        {"player", "Kick", "Kick", "Kick", "Player/Kick3", 0.0f, 0.3f},
        {"player", "Kick", "Kick", "Kick", "Player/Kick4", 0.0f, 0.3f},
        {"player", "Victory", "", "Victory", "Player/Victory0", 0.0f, 1.0f},
        {"player", "Victory", "", "Victory", "Player/Victory1", 0.0f, 1.0f},
        {"player", "Victory", "", "Victory", "Player/Victory2", 0.0f, 1.0f},
        {"player", "Victory", "", "Victory", "Player/Victory3", 0.0f, 1.0f},
        {"player", "Victory", "", "Victory", "Player/Victory4", 0.0f, 1.0f},
        {"player", "Victory", "", "Victory", "Player/Victory5", 0.0f, 1.0f},
        {"Level/SwordSoldier", "Walk", "", "", "", 0.0f, 0.2f},
        {"Level/SwordSoldier", "Swing", "", "", "", 0.0f, 0.25f},
        {"BossMolds/Boss0", "Strike", "strike", "", "", 0.0f, 0.3f},
        {"BossMolds/Boss0", "Death", "death", "", "", 0.0f, 0.8f},
        {"BossMolds/Boss9", "BossKick", "BossKick", "", "", 0.0f, 0.2f},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.state + " " + c.clip);
        // A new world for each case, so no override, bool or pose carries over from the one
        // before.
        World world;
        Character who = Spawn(world, c.who);
        ASSERT_NE(who.animator, nullptr);
        const auto poses = LimbsAt(world, who, c.state, c.hold, c.slot, c.clip, {c.from, c.to});
        ASSERT_EQ(poses.size(), 2u);
        const std::vector<Vec3>&a = poses[0], &b = poses[1];
        // World units. At least one hand or foot must be more than this far from where it was at
        // the first sample.
        EXPECT_GT(FarthestMove(a, b), 0.2f) << "hands and feet stay put";
    }
}

TEST(CharacterRigClipsTest, TheShopsKicksAndVictoryPosesEachLookTheirOwn) {
    struct Set {
        const char* slot;
        const char* hold;
        std::vector<const char*> clips;
        // Seconds into the state at which all clips of the set are compared, so that a difference
        // in pose is not just a difference in time.
        float at;
    };
    const Set sets[] = {
        {"Kick",
         "Kick",
         {"Player/Kick0", "Player/Kick1", "Player/Kick2", "Player/Kick3", "Player/Kick4"},
         0.3f},
        {"Victory",
         "",
         {"Player/Victory0", "Player/Victory1", "Player/Victory2", "Player/Victory3", "Player/Victory4",
          "Player/Victory5"},
         1.0f},
    };
    for (const Set& set : sets) {
        std::vector<std::vector<Vec3>> poses;
        for (const char* clip : set.clips) {
            World world;
            Character player = Spawn(world, "player");
            ASSERT_NE(player.animator, nullptr);
            // The state has the same name as its slot, so set.slot serves as both. One time is
            // asked for, so the only sample is at index 0.
            poses.push_back(LimbsAt(world, player, set.slot, set.hold, set.slot, clip, {set.at}).at(0));
        }
        // Compares each pair once, 10 for the five kicks and 15 for the six victories. Starting j
        // after i also avoids comparing a pose with itself, which would give 0 and fail.
        for (size_t i = 0; i < poses.size(); ++i)
            for (size_t j = i + 1; j < poses.size(); ++j)
                EXPECT_GT(FarthestMove(poses[i], poses[j]), 0.2f)
                    << set.clips[i] << " looks like " << set.clips[j];
    }
}

}  // namespace
