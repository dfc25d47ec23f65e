// The animator: triggers held until a transition takes them, exit times, clip events once per pass at
// their times, override clips, root motion, the enable switch and time scale 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

using namespace engine;

namespace {

// Receives clip events; every call is noted with the frame it happened in.
class AnimEventProbe : public Component {
public:
    // Each entry is the operation's name, "@" and the frame count at the time of the call. Tests
    // compare the whole vector, so a call that is missing, doubled, out of order or one frame off
    // fails them.
    std::vector<std::string> calls;
    // Runs inside the event call itself, so a test can disable or destroy the animator while its
    // update is still under way.
    std::function<void()> onPunch;
    void Punch() {
        // Noted before the callback runs, so the call is on record even when the callback ends the
        // animator.
        Note("Punch");
        if (onPunch) onPunch();
    }
    void Kick() { Note("Kick"); }
    void Step() { Note("Step"); }
    void Say(const std::string& s) { Note("Say:" + s); }

private:
    void Note(const std::string& what) {
        // The first world frame counts as 1: an event at time 0 of an entry state is noted with
        // "@1".
        calls.push_back(what + "@" + std::to_string(world().time().frameCount));
    }
};

// A second receiver of "Punch" on the same object.
class AnimEventProbe2 : public Component {
public:
    int punches = 0;
    void Punch() { ++punches; }
};

// A clip event's "op" is matched with the names given here, so they must agree with the strings in
// the JSON clips below.
GOBBLE_REGISTER(AnimEventProbe) {
    type.Op("Punch", &AnimEventProbe::Punch)
        .Op("Kick", &AnimEventProbe::Kick)
        .Op("Step", &AnimEventProbe::Step)
        .Op("Say", &AnimEventProbe::Say);
}
GOBBLE_REGISTER(AnimEventProbe2) {
    // The same operation name as on AnimEventProbe, so one event has two receivers to reach on an
    // object that carries both.
    type.Op("Punch", &AnimEventProbe2::Punch);
}
GOBBLE_REGISTER_AT_LOAD(AnimEventProbe, AnimEventProbe2);

// Builds a graph from JSON text. EXPECT is used because ASSERT cannot be used in a function that
// returns a value; on a rejected graph the failure is recorded with its error text and a null
// reference goes back to the caller.
AnimatorControllerRef Controller(const std::string& text) {
    std::string error;
    auto c = AnimatorController::FromJson(Json::parse(text), error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Starts each test with a fresh world and no objects. The raw pointers are set by Make and belong
// to the world, so they are good only as long as the object lives.
class AnimatorTest : public ::testing::Test {
protected:
    Animator& Make(const AnimatorControllerRef& c) {
        GameObject& o = world.CreateObject("Bruiser");
        probe = o.AddComponent<AnimEventProbe>();
        anim = o.AddComponent<Animator>();
        // Setting the controller does not enter a state yet. The entry state is entered in the
        // next update, which also plays it for that frame's time, so after one frame it stands at
        // 1/60 s.
        anim->SetController(c);
        return *anim;
    }

    World world;
    Animator* anim = nullptr;
    AnimEventProbe* probe = nullptr;
};

// Idle --Hit--> Punch --end--> Idle.
const char* kPunchGraph = R"({
  "parameters": {"Hit": "trigger", "Running": "bool", "lives": "int",
                 "speed": {"type": "float", "default": 0.5}},
  "clips": [{"name": "Idle", "length": 1, "loop": true},
            {"name": "Punch", "length": 0.2, "events": [{"time": 0.1, "op": "Punch"}]}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Punch", "clip": "Punch"}],
  "entry": "Idle",
  "transitions": [{"from": "Idle", "to": "Punch", "when": [{"param": "Hit"}]},
                  {"from": "Punch", "to": "Idle", "exitTime": 1}]
})";

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionTakesIt) {
    Make(Controller(kPunchGraph));
    world.Frame();
    EXPECT_EQ(anim->currentStateName(), "Idle");

    anim->SetTrigger("Hit");
    world.Frame();
    // A state reached by a transition starts at time 0 in that update, unlike the entry state.
    // Punch therefore needs 12 more frames of 1/60 s to play its 0.2 s.
    EXPECT_EQ(anim->currentStateName(), "Punch");
    EXPECT_FALSE(anim->GetTrigger("Hit")) << "the transition consumes the trigger";

    // Set while Punch plays: nothing in Punch tests it, so it waits, and sends the animator back into
    // Punch as soon as Idle is reached, once.
    anim->SetTrigger("Hit");
    world.Frame();
    EXPECT_TRUE(anim->GetTrigger("Hit"));
    std::vector<std::string> states;
    for (int i = 0; i < 40; ++i) {
        world.Frame();
        // Only changes are kept, so the list is the order of states and not one entry per frame.
        // Idle appears between the two passes, which shows that the waiting trigger is not taken
        // in the same update that enters Idle.
        if (states.empty() || states.back() != anim->currentStateName()) {
            states.emplace_back(anim->currentStateName());
        }
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Punch", "Idle", "Punch", "Idle"}));
    EXPECT_FALSE(anim->GetTrigger("Hit"));
    EXPECT_EQ(probe->calls.size(), 2u) << "each pass through Punch fires its event once";
}

TEST_F(AnimatorTest, ParametersByNameAndType) {
    Make(Controller(kPunchGraph));
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0.5f) << "declared default";
    anim->SetBool("Running", true);
    anim->SetInteger("lives", 3);
    anim->SetFloat("Running", 2.0f);  // wrong type: ignored
    anim->SetBool("Hit", true);       // a trigger is not a bool
    EXPECT_TRUE(anim->GetBool("Running"));
    EXPECT_EQ(anim->GetInteger("lives"), 3);
    EXPECT_FALSE(anim->GetTrigger("Hit"));
    // Names the controller does not know are kept, typed by their first set, and change nothing else.
    anim->SetBool("StartRun", true);
    anim->SetTrigger("ButtonON");
    EXPECT_TRUE(anim->GetBool("StartRun"));
    EXPECT_TRUE(anim->GetTrigger("ButtonON"));
    // The first set made this name a trigger, so reading it as a bool gives false even while the
    // trigger is set.
    EXPECT_FALSE(anim->GetBool("ButtonON"));
    // A name that was never set reads as false or 0 and is no error.
    EXPECT_FALSE(anim->GetBool("Nothing"));
    EXPECT_EQ(anim->GetInteger("Nothing"), 0);
    anim->ResetTrigger("ButtonON");
    EXPECT_FALSE(anim->GetTrigger("ButtonON"));
}

TEST_F(AnimatorTest, NumberConditionsAndSpeeds) {
    // Each comparison is checked at or next to its limit. "greater" and "less" are strict: 0.5 is
    // not greater than 0.5, and 2 is not less than 2.
    struct Case {
        const char* test;  // the condition on "n"
        const char* type;
        float value;
        bool leaves;
    };
    for (const Case& c :
         {Case{R"("greater": 0.5)", "float", 0.6f, true}, Case{R"("greater": 0.5)", "float", 0.5f, false},
          Case{R"("less": 2)", "int", 1, true}, Case{R"("less": 2)", "int", 2, false},
          Case{R"("equals": 3)", "int", 3, true}, Case{R"("notEqual": 3)", "int", 3, false}}) {
        // A world of its own for each case, so that no parameter or state carries over from the
        // one before.
        World w;
        auto* a = w.CreateObject("o").AddComponent<Animator>();
        a->SetController(Controller(std::string(R"({"parameters": {"n": ")") + c.type +
                                    R"("}, "states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "when": [{"param": "n", )" +
                                    c.test + "}]}]}"));
        // The setter has to match the declared type, because a set of the wrong type is ignored
        // and the condition would then be tested against the default.
        if (std::string(c.type) == "int") {
            a->SetInteger("n", static_cast<int32_t>(c.value));
        } else {
            a->SetFloat("n", c.value);
        }
        // One frame is enough: the entry state is entered and its transitions are tested in the
        // same update.
        w.Frame();
        EXPECT_EQ(a->IsInState("B"), c.leaves) << c.test << " with " << c.value;
    }

    // The animator's speed and the state's multiply: 2 x 1.5 plays a 0.3 s clip's end in 6 frames.
    Make(Controller(R"({"states": [{"name": "A", "speed": 1.5, "clip": {"length": 0.3}}, {"name": "B"}],
                        "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})"));
    // Each frame now plays 3/60 = 0.05 s of the clip, which puts it at 0.25 s after 5 frames and
    // at its 0.3 s end after 6.
    anim->speed = 2;
    world.RunFrames(5);
    EXPECT_TRUE(anim->IsInState("A"));
    world.Frame();
    EXPECT_TRUE(anim->IsInState("B"));
}

TEST_F(AnimatorTest, AnimatorWithoutControllerStillKeepsParameters) {
    GameObject& o = world.CreateObject("Door");
    auto* a = o.AddComponent<Animator>();
    a->SetTrigger("Door_OpenG");
    world.RunFrames(3);
    // With no graph there is no transition to consume the trigger, so it is still set after three
    // updates.
    EXPECT_TRUE(a->GetTrigger("Door_OpenG"));
    EXPECT_EQ(a->currentStateName(), "");
}

struct ExitCase {
    const char* name;
    // In seconds; a negative length gives the state no clip at all.
    float length;
    bool loop;
    // Counted in clip lengths, not seconds. On a looping clip a value below 1 comes round in every
    // pass, while 2.55 is reached once, 55% into the third pass.
    float exitTime;
    int setBoolAtFrame;  // the condition "Go" turns true in this frame (0: no condition)
    // 0 means that "A" is never left within the frames the test plays.
    int expectedFrame;   // the update that leaves "A"
};

// The parameter interface is added to the fixture instead of deriving from TestWithParam, which
// would bring in a second testing::Test base.
class ExitTimeTest : public AnimatorTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTimeTest, LeavesTheStateInTheUpdateThatReachesTheExitTime) {
    const ExitCase& c = GetParam();
    Json graph = Json::parse(R"({"parameters": {"Go": "bool"}, "states": [{"name": "A"}, {"name": "B"}]})");
    if (c.length >= 0) graph["states"][0]["clip"] = {{"name", "a"}, {"length", c.length}, {"loop", c.loop}};
    Json t = {{"from", "A"}, {"to", "B"}, {"exitTime", c.exitTime}};
    if (c.setBoolAtFrame > 0) t["when"] = Json::array({{{"param", "Go"}, {"is", true}}});
    graph["transitions"] = Json::array({t});
    Make(Controller(graph.dump()));

    // Stays 0 while "A" is current, which both keeps the loop going and stands for "never left".
    // The limit of 200 frames is well past the latest expected exit, frame 77.
    int left = 0;
    for (int frame = 1; frame <= 200 && left == 0; ++frame) {
        // Set before the frame is run, so that this same frame's update already sees the condition
        // as true.
        if (frame == c.setBoolAtFrame) anim->SetBool("Go", true);
        world.Frame();
        if (anim->IsInState("B")) left = frame;
    }
    // The exit comes in the first frame whose state time reaches exitTime x length. For
    // "LoopFraction" that is 0.25 x 0.5 = 0.125 s, or 7.5 frames, so frame 8.
    // "LoopWaitsForNextPass" misses it there and gets it one pass later, at 0.625 s, or 37.5
    // frames, so frame 38.
    EXPECT_EQ(left, c.expectedFrame);
}

// One frame is 1/60 s; the exit times are chosen away from frame boundaries.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitTimeTest,
    ::testing::Values(ExitCase{"HalfWay", 1.0f, false, 0.51f, 0, 31},
                      ExitCase{"AtTheEnd", 0.99f, false, 1.0f, 0, 60},
                      ExitCase{"AtZero", 1.0f, false, 0.0f, 0, 1},
                      ExitCase{"LoopFraction", 0.5f, true, 0.25f, 0, 8},
                      ExitCase{"LoopAfterPasses", 0.5f, true, 2.55f, 0, 77},
                      // The condition is false when the first pass reaches 0.25, so the next pass takes it.
                      ExitCase{"LoopWaitsForNextPass", 0.5f, true, 0.25f, 10, 38},
                      // Without a loop the moment passes once; a later condition never leaves.
                      ExitCase{"OnceWithoutLoop", 0.5f, false, 0.25f, 10, 0},
                      ExitCase{"StateWithoutClip", -1.0f, false, 1.0f, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct EventCase {
    const char* name;
    float length;
    bool loop;
    // Seconds from the start of the clip, not fractions of its length.
    std::vector<float> eventTimes;
    float frameTime;
    int frames;
    // A frame is listed once for every call made in it, so {1, 1} means two calls in frame 1.
    std::vector<int> expectedFrames;  // the frame of every call, in order
};

class ClipEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ClipEventTest, EventsFireOncePerPassAtTheirTimes) {
    const EventCase& c = GetParam();
    Json events = Json::array();
    for (float t : c.eventTimes) events.push_back({{"time", t}, {"op", "Step"}});
    Json graph = {
        {"states",
         Json::array(
             {{{"name", "S"},
               {"clip", {{"name", "s"}, {"length", c.length}, {"loop", c.loop}, {"events", events}}}}})}};
    Make(Controller(graph.dump()));
    for (int i = 0; i < c.frames; ++i) world.Frame(c.frameTime);
    std::vector<std::string> expected;
    for (int f : c.expectedFrames) expected.push_back("Step@" + std::to_string(f));
    EXPECT_EQ(probe->calls, expected);
}

// An event fires in the first frame whose end reaches its time. In "Loop" 0.105 s is 6.3 frames,
// so frame 7, and one pass of 30 frames later it is frame 37. In "SeveralPassesInOneFrame" the
// event falls at 0.01, 0.05 and 0.09 s in the first 0.1 s frame and at 0.13 and 0.17 s in the
// second; the world must let such a long frame through uncut.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipEventTest,
    ::testing::Values(
        // Start, middle and end of a clip that plays once; nothing after it ends.
        EventCase{"Once", 1.0f, false, {0.0f, 0.105f, 1.0f}, 1.0f / 60, 90, {1, 7, 60}},
        // Every pass of a looping clip.
        EventCase{"Loop", 0.5f, true, {0.105f, 0.305f}, 1.0f / 60, 61, {7, 19, 37, 49}},
        EventCase{"LoopStart", 0.51f, true, {0.0f}, 1.0f / 60, 62, {1, 31, 62}},
        // A long frame crosses several passes: each one's event fires, in order.
        EventCase{"SeveralPassesInOneFrame", 0.04f, true, {0.01f}, 0.1f, 2, {1, 1, 1, 2, 2}},
        // Two events inside one frame keep their order.
        EventCase{"TwoInOneFrame", 1.0f, false, {0.101f, 0.102f}, 1.0f / 60, 10, {7, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EventsReachEveryComponentOfTheObjectThatHasTheOperation) {
    Make(Controller(kPunchGraph));
    // Added after the controller was set, so receivers must not be fixed at that moment.
    auto* second = anim->gameObject().AddComponent<AnimEventProbe2>();
    GameObject& child = world.CreateObject("Fist", &anim->transform());
    auto* childProbe = child.AddComponent<AnimEventProbe2>();
    anim->SetTrigger("Hit");
    // Frame 1 enters Punch at time 0, and the event at 0.1 s comes 6 frames later, in frame 7.
    // Twenty frames are enough for Punch to end but not for a second pass, since the trigger is
    // used up.
    world.RunFrames(20);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Punch@7"});
    EXPECT_EQ(second->punches, 1);
    EXPECT_EQ(childProbe->punches, 0) << "only the animator's own object";
}

TEST_F(AnimatorTest, EventArgumentsAndUnknownOperations) {
    Make(Controller(R"({"states": [{"name": "S", "clip": {"length": 1, "events": [
        {"time": 0, "op": "NoSuchOp"}, {"time": 0, "op": "Say", "arg": "hi"}]}}]})"));
    // Created after the controller is built, so the check covers only what the frame itself logs.
    CaptureLogSink log;
    world.Frame();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Say:hi@1"});
    EXPECT_TRUE(log.lines().empty()) << "an event without a receiver is silent";
}

TEST_F(AnimatorTest, AnEventThatEndsTheAnimatorStopsTheRestOfThatUpdate) {
    Make(Controller(R"({"states": [{"name": "S", "clip": {"length": 1, "events": [
        {"time": 0.01, "op": "Punch"}, {"time": 0.012, "op": "Kick"}]}}]})"));
    // Both events, at 0.01 and 0.012 s, lie within the first frame of 1/60 s. Switching off in the
    // first one must therefore stop an update that still has an event to fire.
    probe->onPunch = [this] { anim->SetEnabled(false); };
    world.RunFrames(5);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Punch@1"}) << "the Kick of that update is dropped";
    // The time holds the whole step of frame 1, although that update was cut short, and none of
    // the four frames after it.
    EXPECT_FLOAT_EQ(anim->stateTime(), 1.0f / 60) << "frozen where it was switched off";

    anim->SetEnabled(true);
    world.Frame();
    // Play goes on by a single frame; the time spent disabled is not caught up.
    EXPECT_FLOAT_EQ(anim->stateTime(), 2.0f / 60);
}

TEST_F(AnimatorTest, DestroyedInsideAnEventIsSafe) {
    Make(Controller(R"({"states": [{"name": "S", "clip": {"length": 1, "events": [
        {"time": 0, "op": "Punch"}, {"time": 0, "op": "Kick"}]}}]})"));
    probe->onPunch = [this] { world.Destroy(&anim->gameObject()); };
    // After this anim and probe point at a destroyed object, so the checks below ask the world and
    // the animator system instead.
    world.RunFrames(3);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(AnimatorSystem::Of(world).animatorCount(), 0u);
}

TEST_F(AnimatorTest, OverrideReplacesNamedClips) {
    auto base = Controller(R"({
      "parameters": {"Kick": "bool"},
      "clips": [{"name": "Idle", "length": 1, "loop": true},
                {"name": "Kick", "length": 0.5, "loop": true, "events": [{"time": 0.05, "op": "Kick"}]}],
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Kick", "clip": "Kick"}],
      "transitions": [{"from": "Idle", "to": "Kick", "when": [{"param": "Kick", "is": true}]}]})");
    Make(base);
    anim->SetBool("Kick", true);
    // Frame 1 takes the transition and enters Kick at time 0. The event at 0.05 s is due 3 frames
    // later, in frame 4.
    world.RunFrames(5);
    ASSERT_EQ(probe->calls, std::vector<std::string>{"Kick@4"});

    // Wraps the same base graph instead of copying it, which is why the switch below keeps the
    // parameters and the state; a different graph would start over.
    auto over = std::make_shared<AnimatorOverrideController>(base);
    std::string error;
    auto spin = ClipFromJson(Json::parse(R"({"name": "Spin", "length": 0.5, "loop": true,
        "events": [{"time": 0.21, "op": "Say", "arg": "spin"}]})"),
                             error);
    ASSERT_TRUE(spin) << error;
    EXPECT_TRUE(over->SetClip("Kick", spin));
    EXPECT_FALSE(over->SetClip("Victory", spin)) << "no such slot in the base";
    anim->SetController(over);
    EXPECT_TRUE(anim->GetBool("Kick")) << "same graph: parameters kept";
    EXPECT_EQ(anim->currentStateName(), "Kick") << "same graph: state kept";
    EXPECT_EQ(anim->currentClip(), spin);
    // Kick was entered in frame 1, so frame 14 has it at 13/60 = 0.217 s, the first time past
    // 0.21. Had the state restarted with the new clip, the event would come later.
    world.RunFrames(10);
    EXPECT_EQ(probe->calls.back(), "Say:spin@14") << "the state time went on from the old clip";

    // Replacing the slot again replaces the earlier clip; the animator sees it at its next update.
    auto punch = ClipFromJson(Json::parse(R"({"name": "P", "length": 0.5, "loop": true,
        "events": [{"time": 0.31, "op": "Punch"}]})"),
                              error);
    over->SetClip("Kick", punch);
    anim->SetController(over);  // the same override again changes nothing
    world.RunFrames(12);
    // Frame 20 has the state at 19/60 = 0.317 s, just past the event at 0.31 s, so neither the
    // swap nor the repeated SetController reset the time.
    EXPECT_EQ(probe->calls.back(), "Punch@20");
    EXPECT_EQ(over->GetClip("Idle"), base->FindClip("Idle"));
    over->SetClip("Kick", nullptr);
    // Holds at once, with no frame played in between.
    EXPECT_EQ(anim->currentClip(), base->FindClip("Kick")) << "nullptr restores the base clip";
}

TEST_F(AnimatorTest, ANewGraphStartsOver) {
    Make(Controller(kPunchGraph));
    anim->SetBool("Running", true);
    world.Frame();
    anim->SetController(Controller(R"({"parameters": {"Running": "bool"}, "states": [{"name": "Other"}]})"));
    // The value is dropped even though the new graph declares a parameter of the same name and
    // type.
    EXPECT_FALSE(anim->GetBool("Running"));
    // No state is current between setting a new graph and the next update, which enters its entry
    // state.
    EXPECT_EQ(anim->currentStateName(), "");
    world.Frame();
    EXPECT_EQ(anim->currentStateName(), "Other");
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesGameTimeAnimators) {
    Make(Controller(kPunchGraph));
    GameObject& popup = world.CreateObject("Popup");
    auto* ui = popup.AddComponent<Animator>();
    ui->updateMode = Animator::UpdateMode::UnscaledTime;
    ui->SetController(Controller(kPunchGraph));
    world.Frame();
    world.time().timeScale = 0;
    anim->SetTrigger("Hit");
    ui->SetTrigger("Hit");
    world.RunFrames(30);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // A frozen animator does not test its transitions either, or the trigger would have been used
    // up.
    EXPECT_TRUE(anim->GetTrigger("Hit"));
    // Only the game-time object carries a probe, so the pass of the popup through Punch leaves no
    // trace here.
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(ui->currentStateName(), "Idle") << "the unscaled one went through Punch and back";
    EXPECT_FALSE(ui->GetTrigger("Hit"));

    world.time().timeScale = 1;
    world.Frame();
    EXPECT_EQ(anim->currentStateName(), "Punch");
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorsDoNotAdvance) {
    Make(Controller(kPunchGraph));
    world.Frame();
    anim->SetEnabled(false);
    // Parameters can still be set on a disabled animator. The trigger has to outlast both
    // switches, the component's and then the object's, and is taken in the first update after both
    // are on.
    anim->SetTrigger("Hit");
    world.RunFrames(3);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetEnabled(true);
    anim->gameObject().SetActive(false);
    world.RunFrames(3);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->gameObject().SetActive(true);
    world.Frame();
    EXPECT_EQ(anim->currentStateName(), "Punch");
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenApplied) {
    // The motion is a velocity in units per second along the object's own axes, so turned by 90
    // degrees its +z runs along the world's x.
    auto c = Controller(R"({"states": [{"name": "Run", "clip": {"length": 1.5, "rootMotion": [0, 0, 6]}}]})");
    Make(c);
    anim->transform().SetEulerAngles({0, 90, 0});  // facing +x
    world.RunFrames(30);
    EXPECT_NEAR(anim->transform().position().x, 0, 1e-4) << "off by default";
    anim->applyRootMotion = true;
    world.RunFrames(30);
    // 30 frames are 0.5 s, and 0.5 x 6 = 3. The half second played before the switch is not made
    // up for.
    EXPECT_NEAR(anim->transform().position().x, 3, 1e-3);
    world.RunFrames(60);
    // The clip stood at 1.0 s of its 1.5 s, so only the first 30 of these 60 frames still move the
    // object, by another 3.
    EXPECT_NEAR(anim->transform().position().x, 6, 1e-3) << "a clip that plays once stops moving at its end";
}

TEST_F(AnimatorTest, ParametersSetWhileInactiveSurviveActivation) {
    GameObject& preview = world.CreateObject("Preview");
    // Made inactive before the animator is added, so the controller and the parameters are set on
    // an animator that has never been active. Activation must not put them back to their defaults.
    preview.SetActive(false);
    auto* a = preview.AddComponent<Animator>();
    a->SetController(Controller(kPunchGraph));
    a->SetBool("Running", true);
    a->SetTrigger("Hit");
    preview.SetActive(true);
    EXPECT_TRUE(a->GetBool("Running"));
    world.Frame();
    EXPECT_EQ(a->currentStateName(), "Punch");
}

TEST_F(AnimatorTest, PlayJumpsToAState) {
    Make(Controller(kPunchGraph));
    // Takes effect at once, without a frame. The second argument is a fraction of the clip: 0.75 x
    // 0.2 = 0.15 s, which is past the event at 0.1 s.
    anim->Play("Punch", 0.75f);
    EXPECT_EQ(anim->currentStateName(), "Punch");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.75f);
    anim->Play("Nowhere");
    // An unknown state name leaves the current state as it was.
    EXPECT_EQ(anim->currentStateName(), "Punch");
    world.Frame();
    EXPECT_TRUE(probe->calls.empty()) << "started past the event";
}

TEST_F(AnimatorTest, FirstAnimatorAmongObjectAndChildren) {
    GameObject& root = world.CreateObject("Player");
    GameObject& hidden = world.CreateObject("Hidden", &root.transform());
    GameObject& model = world.CreateObject("Model", &root.transform());
    auto* hiddenAnim = hidden.AddComponent<Animator>();
    auto* modelAnim = model.AddComponent<Animator>();
    hidden.SetActive(false);
    // The inactive child is passed over although it was created first.
    EXPECT_EQ(FirstAnimatorIn(root), modelAnim);
    hidden.SetActive(true);
    // With both children active, the earlier one is found first.
    EXPECT_EQ(FirstAnimatorIn(root), hiddenAnim);
    auto* own = root.AddComponent<Animator>();
    // An animator on the object itself comes before those on its children, even when it is added
    // last.
    EXPECT_EQ(FirstAnimatorIn(root), own);
}

}  // namespace
