// Clip curves on a rig: parts found by path, looping and clamped playback, crossfades that blend the two
// states' poses while the clip left keeps firing its events, interrupted fades, override clips that change
// what is seen, and parts that move, vanish or were never there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

using namespace engine;

namespace {

class PoseEventProbe : public Component {
public:
    std::vector<std::string> calls;
    void Step() { calls.push_back("Step@" + std::to_string(world().time().frameCount)); }
    void Kick() { calls.push_back("Kick@" + std::to_string(world().time().frameCount)); }
};
GOBBLE_REGISTER(PoseEventProbe) {
    type.Op("Step", &PoseEventProbe::Step).Op("Kick", &PoseEventProbe::Kick);
}
GOBBLE_REGISTER_AT_LOAD(PoseEventProbe);

AnimatorControllerRef Graph(const std::string& text) {
    std::string error;
    auto c = AnimatorController::FromJson(Json::parse(text), error);
    EXPECT_TRUE(c) << error;
    return c;
}

AnimationClipRef Clip(const std::string& text) {
    std::string error;
    auto c = ClipFromJson(Json::parse(text), error);
    EXPECT_TRUE(c) << error;
    return c;
}

float Yaw(const Transform& t) {
    float y = t.localEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

// Rig
//   Body
//     ArmL
//     ArmR
//   Hat
class AnimatorPoseTest : public ::testing::Test {
protected:
    AnimatorPoseTest() {
        rig = &world.CreateObject("Rig");
        body = &world.CreateObject("Body", &rig->transform());
        armL = &world.CreateObject("ArmL", &body->transform());
        armR = &world.CreateObject("ArmR", &body->transform());
        hat = &world.CreateObject("Hat", &rig->transform());
        probe = rig->AddComponent<PoseEventProbe>();
        anim = rig->AddComponent<Animator>();
    }

    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    static WorldOptions LongFrames() {
        WorldOptions o;
        // Frames of a quarter or an eighth of a second keep the times in these tests exact.
        o.maxFrameTime = 1;
        return o;
    }

    World world{LongFrames()};
    GameObject* rig;
    GameObject* body;
    GameObject* armL;
    GameObject* armR;
    GameObject* hat;
    PoseEventProbe* probe;
    Animator* anim;
};

struct PlayCase {
    const char* name;
    bool loop;
    int quarterFrames;  // frames of 0.25 s played
    float expectedX;    // Body's local x; the clip moves it from 0 to 4 over its 1 s
};

class PlaybackTest : public AnimatorPoseTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlaybackTest, BodyFollowsTheClip) {
    const PlayCase& c = GetParam();
    Json graph = Json::parse(R"({"states": [{"name": "Walk", "clip": {"name": "Walk", "length": 1,
        "curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 1, 0]], [1, [4, 1, 0]]]}]}}]})");
    graph["states"][0]["clip"]["loop"] = c.loop;
    anim->SetController(Graph(graph.dump()));
    for (int i = 0; i < c.quarterFrames; ++i) world.Frame(0.25f);
    EXPECT_TRUE(math::ApproxEqual(body->transform().localPosition(), {c.expectedX, 1, 0}))
        << body->transform().localPosition().x;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaybackTest,
                         ::testing::Values(PlayCase{"Once", false, 1, 1},
                                           PlayCase{"OnceHalfWay", false, 2, 2},
                                           PlayCase{"ClampedAtTheEnd", false, 7, 4},
                                           PlayCase{"LoopWraps", true, 5, 1},
                                           PlayCase{"LoopWrapsAgain", true, 10, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Body and ArmL are keyed at the same times, ArmR and the Hat each at their own, listed so the two kinds
// interleave: every part follows its own curve, held at its end keys outside them, through two loops.
TEST_F(AnimatorPoseTest, CurvesKeyedAtDifferentTimesEachFollowTheirOwnKeys) {
    const AnimationClipRef clip = Clip(R"({"name": "Mixed", "length": 1, "loop": true, "curves": [
        {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [2, 0, 0]], [1, [0, 0, 0]]]},
        {"path": "Body/ArmR", "property": "position", "interp": "smooth",
         "keys": [[0.25, [0, 1, 0]], [0.75, [0, 3, 0]]]},
        {"path": "Body/ArmL", "property": "position", "interp": "smooth",
         "keys": [[0, [0, 0, 1]], [0.5, [0, 0, -1]], [1, [0, 0, 1]]]},
        {"path": "Hat", "property": "scale", "keys": [[0, [1, 1, 1]], [0.3, [2, 2, 2]], [0.6, [1, 3, 1]]]}]})");
    ASSERT_TRUE(clip);
    auto graph = std::make_shared<AnimatorController>();
    graph->clips.push_back(clip);
    AnimatorState state;
    state.name = state.clip = "Mixed";
    graph->states.push_back(state);
    anim->SetController(AnimatorControllerRef(graph));
    const Transform* parts[] = {&body->transform(), &armR->transform(), &armL->transform(),
                                &hat->transform()};
    for (int frame = 1; frame <= 20; ++frame) {
        world.Frame(0.125f);
        const float t = std::fmod(0.125f * static_cast<float>(frame), 1.0f);
        for (size_t i = 0; i < 4; ++i) {
            const Vec3 want(clip->curves[i].Sample(t));
            const Vec3 seen = i == 3 ? parts[i]->localScale() : parts[i]->localPosition();
            EXPECT_EQ(seen, want) << clip->curves[i].path << " at " << t;
        }
    }
}

TEST_F(AnimatorPoseTest, EveryPropertyOnItsPart) {
    anim->SetController(
        Graph(R"({"states": [{"name": "Wave", "clip": {"name": "Wave", "length": 1, "curves": [
        {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 2]]]},
        {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 90]]]},
        {"path": "Body/ArmR", "property": "scale", "interp": "smooth", "keys": [[0, [1, 1, 1]], [1, [3, 1, 1]]]},
        {"path": "Hat", "property": "active", "keys": [[0, true], [0.4, false]]}]}}]})"));
    world.Frame(0.25f);
    EXPECT_TRUE(math::ApproxEqual(rig->transform().localPosition(), {0, 0, 0.5f}))
        << "\"\" is the rig itself";
    EXPECT_NEAR(armL->transform().localEulerAngles().z, 22.5f, 1e-3f);
    EXPECT_NEAR(armR->transform().localScale().x, 1.3125f, 1e-5f);
    EXPECT_TRUE(hat->activeSelf());
    EXPECT_TRUE(math::ApproxEqual(body->transform().localPosition(), {0, 0, 0})) << "Body has no curve";
    world.Frame(0.25f);
    EXPECT_FALSE(hat->activeSelf());
}

// Stand --Go--> Turn over 0.5 s. Stand holds Body still at x 0 facing ahead and swings ArmL; Turn moves
// Body to x 2 turned 90 degrees, and hides the Hat.
const char* kFadeGraph = R"({
  "parameters": {"Go": "trigger", "Stop": "trigger"},
  "clips": [
    {"name": "Stand", "length": 1, "loop": true, "events": [{"time": 0.9, "op": "Step"}],
     "curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]]]},
                {"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0]]]},
                {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [90, 0, 0]]]}]},
    {"name": "Turn", "length": 1, "loop": true, "events": [{"time": 0.2, "op": "Kick"}],
     "curves": [{"path": "Body", "property": "position", "keys": [[0, [2, 0, 0]]]},
                {"path": "Body", "property": "rotation", "keys": [[0, [0, 90, 0]]]},
                {"path": "Hat", "property": "active", "keys": [[0, false]]}]},
    {"name": "Far", "length": 1,
     "curves": [{"path": "Body", "property": "position", "keys": [[0, [4, 0, 0]]]}]}],
  "states": [{"name": "Stand", "clip": "Stand"}, {"name": "Turn", "clip": "Turn"}, {"name": "Far", "clip": "Far"}],
  "transitions": [{"from": "Stand", "to": "Turn", "when": [{"param": "Go"}], "duration": 0.5},
                  {"from": "Turn", "to": "Far", "when": [{"param": "Stop"}], "duration": 0.5}]
})";

TEST_F(AnimatorPoseTest, CrossfadeBlendsTheTwoPosesWhileTheClipLeftPlaysOut) {
    anim->SetController(Graph(kFadeGraph));
    Frames(6, 0.125f);  // Stand at 0.75 s
    anim->SetTrigger("Go");
    world.Frame(0.125f);  // frame 7: Turn entered, the fade starts from Stand at 0.875 s
    EXPECT_TRUE(anim->IsInState("Turn"));
    EXPECT_TRUE(anim->crossfading());
    EXPECT_FLOAT_EQ(anim->crossfadeWeight(), 0);
    EXPECT_NEAR(body->transform().localPosition().x, 0, 1e-5f) << "nothing jumps when the fade starts";

    world.Frame(0.125f);  // frame 8: a quarter through; Stand reaches 1.0 s and fires its Step at 0.9
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Step@8"})) << "the clip left keeps its events";
    EXPECT_NEAR(body->transform().localPosition().x, 0.5f, 1e-5f);
    EXPECT_TRUE(hat->activeSelf()) << "active flags switch at half weight";

    world.Frame(0.125f);  // frame 9: half way
    EXPECT_FLOAT_EQ(anim->crossfadeWeight(), 0.5f);
    EXPECT_NEAR(body->transform().localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(Yaw(body->transform()), 45, 1e-3f) << "rotations slerp by the weight";
    EXPECT_FALSE(hat->activeSelf());
    // Turn does not animate ArmL: it follows Stand, now 1.125 s into its loop.
    EXPECT_NEAR(armL->transform().localEulerAngles().x, 11.25f, 1e-3f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Step@8", "Kick@9"})) << "Turn's own event at 0.2 s";

    Frames(2, 0.125f);  // frame 11: the fade is over
    EXPECT_FALSE(anim->crossfading());
    EXPECT_NEAR(body->transform().localPosition().x, 2, 1e-5f);
    EXPECT_NEAR(Yaw(body->transform()), 90, 1e-3f);
    const float armLeft = armL->transform().localEulerAngles().x;
    Frames(8, 0.125f);
    EXPECT_FLOAT_EQ(armL->transform().localEulerAngles().x, armLeft) << "left where Stand last put it";
    EXPECT_EQ(std::count_if(probe->calls.begin(), probe->calls.end(),
                            [](const std::string& c) { return c.rfind("Step", 0) == 0; }),
              1)
        << "Stand's events end with the fade";
    EXPECT_EQ(probe->calls.back(), "Kick@17");
}

// Walk moves and turns Body (its rotation curve listed first), only moves ArmL and only turns ArmR; Reach,
// faded to over 1 s, moves Body alone and turns ArmL, so in the fade ArmL's position and rotation come
// from different clips.
const char* kSplitGraph = R"({
  "parameters": {"Go": "trigger"},
  "clips": [
    {"name": "Walk", "length": 1, "loop": true,
     "curves": [{"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 80, 0]]]},
                {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [1, [4, 0, 0]]]},
                {"path": "Body/ArmL", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]},
                {"path": "Body/ArmR", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [40, 0, 0]]]}]},
    {"name": "Reach", "length": 1, "loop": true,
     "curves": [{"path": "Body", "property": "position", "keys": [[0, [8, 0, 0]]]},
                {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [0, 0, 60]]]}]}],
  "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Reach", "clip": "Reach"}],
  "transitions": [{"from": "Walk", "to": "Reach", "when": [{"param": "Go"}], "duration": 1}]
})";

TEST_F(AnimatorPoseTest, EachPartChangesOncePerFrameWhateverItsCurvesAre) {
    anim->SetController(Graph(kSplitGraph));
    world.Frame(0.25f);
    uint64_t before = Transform::CurrentStamp();
    world.Frame(0.25f);  // Walk at 0.5 s
    EXPECT_EQ(Transform::CurrentStamp() - before, 3u) << "Body, ArmL and ArmR, one change each";
    EXPECT_NEAR(body->transform().localPosition().x, 2, 1e-5f);
    EXPECT_NEAR(Yaw(body->transform()), 40, 1e-3f);
    EXPECT_NEAR(armL->transform().localPosition().y, 1, 1e-5f);
    EXPECT_NEAR(armR->transform().localEulerAngles().x, 20, 1e-3f);

    anim->SetTrigger("Go");
    world.Frame(0.25f);  // the fade starts from Walk at 0.75 s
    before = Transform::CurrentStamp();
    world.Frame(0.125f);  // an eighth of the way: Walk at 0.875 s under Reach at 0.125 s
    EXPECT_TRUE(anim->crossfading());
    EXPECT_EQ(Transform::CurrentStamp() - before, 3u);
    EXPECT_NEAR(body->transform().localPosition().x, 3.5f * 0.875f + 8 * 0.125f, 1e-5f);
    EXPECT_NEAR(Yaw(body->transform()), 70, 1e-3f) << "Reach does not turn Body: it follows Walk";
    EXPECT_NEAR(armL->transform().localPosition().y, 1.75f, 1e-5f);
    EXPECT_NEAR(armL->transform().localEulerAngles().z, 7.5f, 0.05f) << "from where ArmL stood, unturned";
    EXPECT_NEAR(armR->transform().localEulerAngles().x, 35, 1e-3f);
}

TEST_F(AnimatorPoseTest, AFadeThatInterruptsAnotherStartsFromTheBlendedPose) {
    anim->SetController(Graph(kFadeGraph));
    world.Frame(0.125f);
    anim->SetTrigger("Go");
    Frames(3, 0.125f);  // half way from Stand (x 0) to Turn (x 2)
    ASSERT_NEAR(body->transform().localPosition().x, 1, 1e-5f);
    anim->SetTrigger("Stop");
    world.Frame(0.125f);  // Far entered; the fade starts from x 1
    EXPECT_TRUE(anim->IsInState("Far"));
    EXPECT_NEAR(body->transform().localPosition().x, 1, 1e-5f);
    world.Frame(0.125f);
    EXPECT_NEAR(body->transform().localPosition().x, 1.75f, 1e-5f) << "a quarter of the way from 1 to 4";
    EXPECT_NEAR(Yaw(body->transform()), 45, 1e-3f) << "Far does not turn Body: it holds the blended turn";
    Frames(3, 0.125f);
    EXPECT_NEAR(body->transform().localPosition().x, 4, 1e-5f);
}

TEST_F(AnimatorPoseTest, TransitionWithoutDurationCuts) {
    Json graph = Json::parse(kFadeGraph);
    graph["transitions"][0].erase("duration");
    anim->SetController(Graph(graph.dump()));
    world.Frame(0.125f);
    anim->SetTrigger("Go");
    world.Frame(0.125f);
    EXPECT_FALSE(anim->crossfading());
    EXPECT_NEAR(body->transform().localPosition().x, 2, 1e-5f);
    EXPECT_FALSE(hat->activeSelf());
    Frames(10, 0.125f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Kick@4", "Kick@12"}))
        << "Stand's Step never came: it stopped at the cut";
}

TEST_F(AnimatorPoseTest, PlayCutsAFadeShort) {
    anim->SetController(Graph(kFadeGraph));
    world.Frame(0.125f);
    anim->SetTrigger("Go");
    Frames(2, 0.125f);
    ASSERT_TRUE(anim->crossfading());
    anim->Play("Far");
    EXPECT_FALSE(anim->crossfading());
    world.Frame(0.125f);
    EXPECT_NEAR(body->transform().localPosition().x, 4, 1e-5f);
}

TEST_F(AnimatorPoseTest, OverrideClipReplacesWhatIsSeen) {
    auto base = Graph(R"({
      "parameters": {"Kick": "bool"},
      "clips": [{"name": "Idle", "length": 1, "loop": true},
                {"name": "Kick", "length": 1, "curves": [
                  {"path": "Body/ArmR", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 40]]]},
                  {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 40]]]}]}],
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Kick", "clip": "Kick"}],
      "transitions": [{"from": "Idle", "to": "Kick", "when": [{"param": "Kick", "is": true}]}]})");
    auto shop = std::make_shared<AnimatorOverrideController>(base);
    // The shop's kick swings a leg the base kick never touches, spins the body, and leaves the right arm.
    ASSERT_TRUE(shop->SetClip("Kick", Clip(R"({"name": "KickSpin", "length": 1, "curves": [
        {"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
        {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, -80]]]}]})")));
    anim->SetController(shop);
    anim->SetBool("Kick", true);
    world.Frame(0.25f);
    ASSERT_TRUE(anim->IsInState("Kick"));
    Frames(2, 0.25f);  // half way through the kick
    EXPECT_NEAR(armL->transform().localEulerAngles().z, 320, 1e-3f) << "-40 degrees from the shop's clip";
    EXPECT_NEAR(Yaw(body->transform()), 45, 1e-3f);
    EXPECT_NEAR(armR->transform().localEulerAngles().z, 0, 1e-3f) << "the base kick's curves are not played";

    // The shop goes back to the base kick: the next update plays its curves.
    shop->SetClip("Kick", nullptr);
    world.Frame(0.25f);
    EXPECT_NEAR(armR->transform().localEulerAngles().z, 30, 1e-3f);
    EXPECT_NEAR(armL->transform().localEulerAngles().z, 30, 1e-3f);
}

TEST_F(AnimatorPoseTest, PartsAreFoundAgainAfterTheHierarchyChanges) {
    anim->SetController(
        Graph(R"({"states": [{"name": "Lift", "clip": {"name": "Lift", "length": 1, "loop": true,
        "curves": [{"path": "Body/ArmL", "property": "position", "keys": [[0, [0, 5, 0]]]}]}}]})"));
    world.Frame(0.1f);
    ASSERT_NEAR(armL->transform().localPosition().y, 5, 1e-5f);

    // Moved out from under Body, the old arm is no longer "Body/ArmL"; a new one put there is.
    armL->transform().SetParent(&rig->transform(), false);
    armL->transform().SetLocalPosition({0, 0, 0});
    GameObject& spare = world.CreateObject("ArmL");
    spare.transform().SetParent(&body->transform(), false);
    CaptureLogSink log;
    world.Frame(0.1f);
    EXPECT_NEAR(armL->transform().localPosition().y, 0, 1e-5f);
    EXPECT_NEAR(spare.transform().localPosition().y, 5, 1e-5f);

    // The part destroyed, nothing is driven and nothing dangles; the warning names clip and path once.
    world.Destroy(&spare);
    Frames(3, 0.1f);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Lift'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("'Body/ArmL'"), std::string::npos) << warnings[0];

    // Put back, it is driven again.
    armL->transform().SetParent(&body->transform(), false);
    world.Frame(0.1f);
    EXPECT_NEAR(armL->transform().localPosition().y, 5, 1e-5f);
}

TEST_F(AnimatorPoseTest, APartMadeUnderTheRigAfterBindingIsFound) {
    anim->SetController(
        Graph(R"({"states": [{"name": "Lift", "clip": {"name": "Lift", "length": 1, "loop": true,
        "curves": [{"path": "Body/Hat", "property": "position", "keys": [[0, [0, 5, 0]]]}]}}]})"));
    CaptureLogSink log;
    world.Frame(0.1f);
    // Made straight under its parent, with no re-parenting anywhere: the next frame finds it.
    GameObject& hat = world.CreateObject("Hat", &body->transform());
    world.Frame(0.1f);
    EXPECT_NEAR(hat.transform().localPosition().y, 5, 1e-5f);
}

TEST_F(AnimatorPoseTest, AMissingPartWarnsOncePerClipAndPathAndTheRestPlays) {
    auto graph = Graph(R"({"states": [{"name": "Wag", "clip": {"name": "Wag", "length": 1, "loop": true,
        "curves": [{"path": "Body/Tail", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
                   {"path": "Body/Tail", "property": "scale", "keys": [[0, [2, 2, 2]]]},
                   {"path": "Body/ArmR", "property": "position", "keys": [[0, [0, 3, 0]]]}]}}]})");
    CaptureLogSink log;
    anim->SetController(graph);
    // A crowd of the same rig shares the clip.
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 3; ++i) {
        GameObject& other = world.CreateObject("Other");
        world.CreateObject("ArmR", &world.CreateObject("Body", &other.transform()).transform());
        other.AddComponent<Animator>()->SetController(graph);
        crowd.push_back(&other);
    }
    Frames(5, 0.1f);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "one for the clip and path, not per curve, animator or frame";
    EXPECT_NE(warnings[0].find("'Body/Tail'"), std::string::npos) << warnings[0];
    EXPECT_NEAR(armR->transform().localPosition().y, 3, 1e-5f);
}

}  // namespace
