// The shipped levels played headless: every obstacle on the way reacts to the run, and a player who keeps to
// the middle of the track reaches the castle alive (the first level) or runs on past it (the later ones).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/GameAtLevel.h"
#include "level/BrickWall.h"
#include "level/CastleBreakParent.h"
#include "level/ColorChanger.h"
#include "level/DancingColors.h"
#include "level/FireDespencer.h"
#include "level/FireDespencer_ON.h"
#include "level/SwordSoldier.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UISystem.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialsSeen.h"

using namespace engine;

namespace {

// The first level's script without its last swerve into the hole.
constexpr std::string_view kKeepToTheMiddle = R"(
1     press Canvas/Menu/StartButton
6.4   drag 360 400 510 400 0.3
7.8   drag 510 400 360 400 0.3
10.8  drag 360 400 60 400 0.5
16.0  drag 60 400 360 400 0.4
)";

// Plays the shipped "game" scene from its menu with scripted input. One world and one frame
// counter serve the whole test, so its checks must follow the order in which the runner meets the
// obstacles.
class ObstacleRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The tutorials are marked in the prefs before the scene loads, so the scene finds the
        // marks already there when it starts.
        tutorial_test::MarkTutorialsSeen(world.prefs());
        ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
        std::string error;
        auto script = InputScript::Parse(kKeepToTheMiddle, error);
        ASSERT_TRUE(script) << error;
        Input::Of(world).SetScript(std::move(*script));
        player = PlayerController::instance(world).get();
        ASSERT_NE(player, nullptr);
    }
    // Takes a time counted from the start of the run, not a duration: RunTo(24.5) after RunTo(22)
    // steps 1470 - 1320 = 150 frames. A time already passed steps none.
    void RunTo(float seconds) {
        while (frame < static_cast<int>(seconds * 60)) {
            world.Frame();
            ++frame;
        }
    }
    // Gives null both for a path that leads nowhere and for an object without an animator, so
    // callers must check before use.
    Animator* AnimatorAt(std::string_view path) const {
        GameObject* o = world.FindByPath(path);
        return o ? o->GetComponent<Animator>() : nullptr;
    }

    World world;
    PlayerController* player = nullptr;
    int frame = 0;
};

// The first level's obstacles on the middle line: the push wall, the colour door and the soldier.
TEST_F(ObstacleRun, EveryObstacleOfTheFirstLevelReactsAndTheMiddleOfTheTrackIsSafe) {
    auto* soldier = world.FindObjectOfType<SwordSoldier>();
    ASSERT_TRUE(soldier);
    RunTo(0.1f);
    Animator* pushWall = AnimatorAt("LevelLoader/Level1/Content/z162 template Level.PushWall lane0/PushWall/Slab");
    Animator* door = AnimatorAt("LevelLoader/Level1/Content/z182 template Level.ColorDoor lane0/ColorDoor/Door");
    ASSERT_TRUE(pushWall && door);

    RunTo(22);
    EXPECT_TRUE(pushWall->GetBool("PushWall"));
    RunTo(24.5f);
    // Asks for the state the animator has reached, not for a flag, so the door must have finished
    // rising and not merely been told to.
    EXPECT_TRUE(door->IsInState("Done")) << "the colour door has risen";
    RunTo(28.5f);
    EXPECT_EQ(soldier->speed, 0);
    EXPECT_TRUE(soldier->thisanim->IsInState("Down")) << "beaten by the grown player";
    RunTo(36.5f);
    EXPECT_FALSE(player->playerdead);
    auto* castle = world.FindObjectOfType<CastleBreakParent>();
    ASSERT_NE(castle, nullptr);
    EXPECT_FALSE(castle->breaked) << "the player is not the boss";
    // The runner must have come close to the castle; otherwise a castle left whole would say
    // nothing about whether the player can break it.
    EXPECT_LT(glm::distance(player->transform().position(), castle->transform().position()), 12);
}

// The obstacles the later levels bring, each in the first level that has it: the run skipped to a little
// before the first one, the runner kept to the middle line, the obstacle reacts and the runner lives.
struct LaterObstacle {
    const char* name;
    int level;
    // Where the obstacle stands, set before the run reaches it (it may check its state there).
    std::function<engine::Transform*(World&)> find;
    // Runs one frame after the lookup and before the runner is moved forward, so it sees the
    // obstacle in its starting state.
    std::function<void(World&)> before;
    // Runs once the runner should be past. A failed ASSERT inside it returns from this function
    // only, not from the test that called it.
    std::function<void(World&)> after;
};

// GoogleTest finds this by argument lookup and prints the name for a parameter; without it the
// struct would be shown as raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const LaterObstacle& o, std::ostream* os) { *os << o.name; }

// An empty child name means the root's own animator. A missing root, child or animator gives null,
// which the callers turn into a failure.
Animator* ChildAnimator(World& world, std::string_view root, std::string_view child) {
    GameObject* o = world.Find(root);
    Transform* t = o ? (child.empty() ? &o->transform() : o->transform().Find(child)) : nullptr;
    return t ? t->gameObject().GetComponent<Animator>() : nullptr;
}

std::vector<LaterObstacle> LaterObstacles() {
    // The returned function is called long after this one has ended, so it captures the pointer by
    // value. That holds as long as root is a string literal, which lives for the whole program.
    auto named = [](const char* root) {
        return [root](World& w) -> Transform* {
            GameObject* o = w.Find(root);
            return o ? &o->transform() : nullptr;
        };
    };
    auto none = [](World&) {};
    return {
        {"MusicTiles", 8, named("MusicTiles"), none,
         [](World& w) {
             Animator* gate = ChildAnimator(w, "MusicTiles", "");
             ASSERT_NE(gate, nullptr);
             EXPECT_TRUE(gate->GetBool("CloseGate")) << "six tile steps";
         }},
        {"DanceFloor", 9, named("DanceFloor"), none,
         [](World& w) {
             Animator* door = ChildAnimator(w, "DanceFloor", "");
             ASSERT_NE(door, nullptr);
             EXPECT_TRUE(door->GetBool("Door_OpenG")) << "three button presses";
         }},
        {"FireDispenser", 10,
         [](World& w) -> Transform* {
             // Looked up by component type, so the entry does not depend on what the object is
             // called in the scene.
             auto* f = w.FindObjectOfType<FireDespencer>();
             return f ? &f->transform() : nullptr;
         },
         [](World& w) { EXPECT_TRUE(w.FindObjectOfType<FireDespencer>()->FireOut->isPlaying()); },
         [](World& w) {
             auto* putOut = w.FindObjectOfType<FireDespencer>();
             // The flames were seen burning in the step before, so finding them out now is the
             // runner's doing. The collider must go too, or the dead fire could still be hit.
             EXPECT_FALSE(putOut->FireOut->isPlaying());
             EXPECT_FALSE(putOut->m_Collider->enabled());
         }},
        {"FireTrap", 11,
         [](World& w) -> Transform* {
             auto* f = w.FindObjectOfType<FireDespencer_ON>();
             return f ? &f->transform() : nullptr;
         },
         [](World& w) {
             auto* trap = w.FindObjectOfType<FireDespencer_ON>();
             // The trap begins the other way round from the dispenser, unlit and harmless, and for
             // a runner on the middle line it has to stay unlit.
             EXPECT_FALSE(trap->FireOut->isPlaying());
             EXPECT_FALSE(trap->m_Collider->enabled());
         },
         [](World& w) {
             EXPECT_FALSE(w.FindObjectOfType<FireDespencer_ON>()->FireOut->isPlaying())
                 << "the trap's lane is off the middle";
         }},
        {"Crusher", 12, named("Crusher"), none,
         [](World& w) {
             Animator* jaw = ChildAnimator(w, "Crusher", "Jaw");
             ASSERT_NE(jaw, nullptr);
             EXPECT_TRUE(jaw->GetBool("CrushWall1"));
         }},
        {"Barrel", 13, named("Barrel"), none,
         [](World& w) {
             Animator* drum = ChildAnimator(w, "Barrel", "Drum");
             ASSERT_NE(drum, nullptr);
             EXPECT_TRUE(drum->GetBool("BarrelMove"));
         }},
        {"BrickWall", 14,
         [](World& w) -> Transform* {
             auto* b = w.FindObjectOfType<BrickWall>();
             return b ? &b->transform() : nullptr;
         },
         [](World& w) {
             auto* wall = w.FindObjectOfType<BrickWall>();
             // One body for each brick and no more. A body on the wall object itself would be
             // collected as well and make the count one too high.
             EXPECT_EQ(wall->rigidbodies.size(), static_cast<size_t>(wall->xsize * wall->ysize));
         },
         none},
    };
}

// Each table entry becomes a test of its own with a fresh world, so one level's failure does not
// hide the others.
class LaterObstacleRun : public ::testing::TestWithParam<LaterObstacle> {};

TEST_P(LaterObstacleRun, ReactsToARunnerOnTheMiddleLine) {
    const LaterObstacle& o = GetParam();
    World world;
    ASSERT_EQ(game_test::LoadGameAtLevel(world, o.level, 5), std::nullopt);
    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(UISystem::Of(world).PressButton("Canvas/Menu/StartButton"));
    // Waits for the start for up to 120 frames, or two seconds, and leaves as soon as the flag is
    // set. The ASSERT below tells a real start from a wait that ran out.
    for (int i = 0; i < 120 && !player->gamestarted; ++i) world.Frame();
    ASSERT_TRUE(player->gamestarted);
    Transform* at = o.find(world);
    ASSERT_NE(at, nullptr) << "level " << o.level << " has no " << o.name;
    world.Frame();
    o.before(world);
    // Puts the runner 12 units short of the obstacle. To end more than 10 units past it within the
    // six seconds below, the run must cover over 22 units, so its speed has to stay above about
    // 3.7 units a second.
    game_test::SkipRunTo(*player->pathFollower, at->position().z - 12);
    world.RunFrames(6 * 60);
    EXPECT_FALSE(player->playerdead);
    EXPECT_GT(player->transform().position().z, at->position().z + 10) << "the runner is past it";
    o.after(world);
}

// The generator turns each entry's name into the end of its test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Levels, LaterObstacleRun, ::testing::ValuesIn(LaterObstacles()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
