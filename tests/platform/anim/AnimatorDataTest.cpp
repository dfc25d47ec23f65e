// Animators in scene data: controllers and clips as assets by path or inline, and bad controller data
// refused with a message that says where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"

using namespace engine;

namespace {

// Holds clips named in scene data, the way a customization component keeps its kick clips.
class ClipShelf : public Component {
public:
    // Each entry in the data is either an asset path or an inline clip object, and the order of
    // the data is kept.
    std::vector<AnimationClipRef> clips;
};
// Makes the list loadable under the key "clips" in a component of type ClipShelf.
GOBBLE_REGISTER(ClipShelf) {
    type.Field("clips", &ClipShelf::clips);
}

// A component whose binding pulls the gate's trigger (scene-data bindings may call animator operations).
class LeverProbe : public Component {
public:
    // Filled from scene data with a target object id, a component type, an operation and its
    // argument.
    Binding pull;
    // Takes no argument of its own; what the target receives comes from the binding's "arg".
    void Pull() { pull.Invoke(); }
};
// Pull is registered as an operation as well, so a test can start the chain by name without
// holding the component.
GOBBLE_REGISTER(LeverProbe) {
    type.Field("pull", &LeverProbe::pull).Op("Pull", &LeverProbe::Pull);
}
// The scenes below name both types in their "type" members, so the types have to be registered
// before a scene loads.
GOBBLE_REGISTER_AT_LOAD(ClipShelf, LeverProbe);

// Mixes a clip asset with an inline clip, and the states refer to both by clip name alone. There
// is no "entry" member; the test expects the animator to begin in Idle, the first state listed.
const char* kRunController = R"({
  "name": "Runner",
  "parameters": {"StartRun": "trigger"},
  "clips": ["Player/Idle", {"name": "Run", "length": 0.8, "loop": true}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run", "speed": 1.5}],
  "transitions": [{"from": "Idle", "to": "Run", "when": [{"param": "StartRun"}]}]
})";

// Writes the assets and the scene to a content folder, loads the scene and follows two animators
// that use one controller. A path in the data leaves out the folder and the ending:
// "Player/Runner" is read from anim/Player/Runner.controller.json.
TEST(AnimatorData, ControllerAndClipsByAssetPath) {
    scenetest::ContentFolder content;
    content.Write("anim/Player/Runner.controller.json", kRunController);
    // This file has no "name" member, unlike Spin below, so its clip can only be found as "Idle"
    // if the name comes from the file.
    content.Write("anim/Player/Idle.clip.json", R"({"length": 2, "loop": true})");
    content.Write("anim/Kicks/Spin.clip.json", R"({"name": "Spin", "length": 0.5})");
    content.Scene("s", R"({"objects": [
      {"name": "Bruiser", "components": [
        {"type": "Animator", "controller": "Player/Runner", "applyRootMotion": true,
         "updateMode": "UnscaledTime"},
        {"type": "ClipShelf", "clips": ["Kicks/Spin", {"name": "Flip", "length": 1}]}]},
      {"name": "Twin", "components": [{"type": "Animator", "controller": "Player/Runner"}]}]})");
    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("s"), std::nullopt);

    // The objects are looked up by name without a null check, so the scene text and these names
    // have to change together.
    auto* a = world.Find("Bruiser")->GetComponent<Animator>();
    auto* twin = world.Find("Twin")->GetComponent<Animator>();
    ASSERT_TRUE(a->controller());
    EXPECT_EQ(a->controller(), twin->controller()) << "one copy per asset";
    EXPECT_TRUE(a->applyRootMotion);
    EXPECT_EQ(a->updateMode, Animator::UpdateMode::UnscaledTime);
    ASSERT_TRUE(a->controller()->FindClip("Idle"));
    EXPECT_FLOAT_EQ(a->controller()->FindClip("Idle")->length, 2) << "a clip asset is named after its file";

    // One clip comes from its file and one from the inline object, and both arrive in the order
    // written.
    auto* shelf = world.Find("Bruiser")->GetComponent<ClipShelf>();
    ASSERT_EQ(shelf->clips.size(), 2u);
    EXPECT_EQ(shelf->clips[0]->name, "Spin");
    EXPECT_EQ(shelf->clips[1]->name, "Flip");

    // The first frame settles the animator in Idle before the trigger is set, so the change to Run
    // can only come from the trigger.
    world.Frame();
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetTrigger("StartRun");
    world.Frame();
    EXPECT_EQ(a->currentStateName(), "Run");
    EXPECT_EQ(twin->currentStateName(), "Idle") << "parameters are per animator";
}

// The gate's controller stands inline in the scene, and its states have no clips, so transitions
// must work without any animation. The lever reaches the gate through the id 1 in its binding.
TEST(AnimatorData, InlineControllerAndBindingOperations) {
    scenetest::ContentFolder content;
    content.Scene("s", R"({"objects": [
      {"id": 1, "name": "Gate", "components": [{"type": "Animator", "controller": {
        "parameters": {"Open": "trigger"},
        "states": [{"name": "Shut"}, {"name": "Open"}],
        "transitions": [{"from": "Shut", "to": "Open", "when": [{"param": "Open"}]}]}}]},
      {"name": "Lever", "components": [{"type": "LeverProbe",
        "pull": {"target": 1, "component": "Animator", "op": "SetTrigger", "arg": "Open"}}]}]})");
    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("s"), std::nullopt);
    auto* gate = world.Find("Gate")->GetComponent<Animator>();
    world.Frame();
    EXPECT_EQ(gate->currentStateName(), "Shut");
    // The call runs LeverProbe's Pull, which invokes the binding, which calls SetTrigger("Open")
    // on the gate's Animator. The gate changes state in the next frame, not during the call.
    CallOperationOnObject(*world.Find("Lever"), "Pull", {});
    world.Frame();
    EXPECT_EQ(gate->currentStateName(), "Open");
}

// One controller value that loading must refuse. The text is pasted into the scene as it stands,
// so an asset path carries its own JSON quotes.
struct BadController {
    // Becomes the test's name suffix, so it must be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    const char* controller;  // the Animator's "controller" value
    const char* expected;    // part of the error text
};

class BadControllerTest : public ::testing::TestWithParam<BadController> {};

// Puts the case's controller on the only object of a scene and expects the load to return an error
// that mentions the controller and holds the case's own text.
TEST_P(BadControllerTest, RefusedWithTheReason) {
    scenetest::ContentFolder content;
    // Cut off after "entry": on purpose, so it isn't valid JSON. It is written for every case, but
    // only BrokenJson refers to it.
    content.Write("anim/Broken.controller.json", R"({"states": [{"name": "A"}], "entry": )");
    content.Scene(
        "s", std::string(
                 R"({"objects": [{"name": "Bruiser", "components": [{"type": "Animator", "controller": )") +
                 GetParam().controller + "}]}]}");
    World world(content.Options());
    CaptureLogSink log;
    auto error = world.LoadSceneNow("s");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("controller"), std::string::npos) << *error;
    // A substring match, so the wording around the expected part may change without breaking the
    // case.
    EXPECT_NE(error->find(GetParam().expected), std::string::npos) << *error;
    // A refused controller refuses the whole scene: not even the object that carried it remains.
    EXPECT_EQ(world.objectCount(), 0u);
}

// The cases run from files that can't be loaded, through names that don't resolve, to values of
// the wrong type or range. TransitionThatCanNeverFire has neither "when" nor "exitTime";
// NegativeCrossfade gives an exitTime of 1, so its duration of -0.1 is what gets refused.
// EventPastTheEnd puts an event at 2 s in a clip of 1 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    ::testing::Values(
        BadController{"MissingAsset", R"("Nope/None")", "cannot be read"},
        BadController{"ClimbsOut", R"("../secrets")", "not a controller asset path"},
        BadController{"BrokenJson", R"("Broken")", "Broken.controller.json"},
        BadController{"NoStates", R"({"states": []})", "states"},
        BadController{"UnknownEntry", R"({"states": [{"name": "A"}], "entry": "B"})", "unknown state 'B'"},
        BadController{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states"},
        BadController{"UnknownParameter",
                      R"({"states": [{"name": "A"}],
                "transitions": [{"from": "A", "to": "A", "when": [{"param": "x"}]}]})",
                      "unknown parameter 'x'"},
        BadController{"NumberTestedAsBool",
                      R"({"parameters": {"n": "int"}, "states": [{"name": "A"}],
                          "transitions": [{"from": "A", "to": "A", "when": [{"param": "n", "is": true}]}]})",
                      "is a number"},
        BadController{
            "TransitionThatCanNeverFire",
            R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
            "needs conditions"},
        BadController{
            "EventPastTheEnd",
            R"({"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "op": "Punch"}]}}]})",
            "outside the clip"},
        BadController{"WrongMemberType", R"({"states": [{"name": "A", "speed": "fast"}]})",
                      "expected a number"},
        BadController{"UnknownMember", R"({"states": [{"name": "A"}], "layers": []})",
                      "unknown member 'layers'"},
        BadController{"UnknownParameterType", R"({"parameters": {"p": "vector"}, "states": [{"name": "A"}]})",
                      "unknown parameter type"},
        BadController{"NegativeCrossfade",
                      R"({"states": [{"name": "A"}, {"name": "B"}],
                          "transitions": [{"from": "A", "to": "B", "exitTime": 1, "duration": -0.1}]})",
                      "transitions[0]: duration: must not be negative"}),
    [](const auto& info) { return std::string(info.param.name); });

// One "curves" value that must be refused, with the message it has to produce. These messages are
// matched more strictly than those of the controllers, because they have to lead to the exact
// curve and key in a file.
struct BadClip {
    const char* name;
    const char* curves;    // the clip's "curves" value; the clip is 1 s long
    const char* expected;  // the whole error after the file name
};

class BadClipTest : public ::testing::TestWithParam<BadClip> {};

// The fault lies two steps away from the scene, which names a clip file that holds the bad curve.
// The error from loading the scene must still name that file.
TEST_P(BadClipTest, RefusedNamingTheFileAndTheField) {
    scenetest::ContentFolder content;
    // Only "curves" varies; the length stays 1, which the cases about key times rely on.
    content.Write("anim/Kicks/Bad.clip.json",
                  std::string(R"({"length": 1, "curves": )") + GetParam().curves + "}");
    content.Scene("s", R"({"objects": [{"name": "Shop", "components": [
        {"type": "ClipShelf", "clips": ["Kicks/Bad"]}]}]})");
    World world(content.Options());
    CaptureLogSink log;
    auto error = world.LoadSceneNow("s");
    ASSERT_TRUE(error.has_value());
    // Joining the file name to the message pins where the message begins: nothing may stand
    // between "Bad.clip.json: " and the curve or field at fault. Text before or after the whole
    // suffix is not checked.
    const std::string suffix = std::string("Bad.clip.json: ") + GetParam().expected;
    EXPECT_NE(error->find(suffix), std::string::npos) << *error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipTest,
    ::testing::Values(
        BadClip{"NotAnArray", R"({"path": "Body"})", "curves: expected an array"},
        BadClip{"UnknownProperty", R"([{"path": "Body", "property": "colour", "keys": [[0, [1, 1, 1]]]}])",
                "curves[0]: property: unknown property 'colour'"},
        BadClip{"NoProperty", R"([{"path": "Body", "keys": [[0, [1, 1, 1]]]}])",
                R"(curves[0]: property: expected "position", "rotation", "scale" or "active")"},
        BadClip{"UnknownMember", R"([{"property": "scale", "ease": "in", "keys": [[0, [1, 1, 1]]]}])",
                "curves[0]: unknown member 'ease'"},
        BadClip{"UnknownInterp", R"([{"property": "scale", "interp": "cubic", "keys": [[0, [1, 1, 1]]]}])",
                R"(curves[0]: interp: expected "linear", "smooth" or "step")"},
        BadClip{"SmoothActive", R"([{"property": "active", "interp": "smooth", "keys": [[0, true]]}])",
                "curves[0]: interp: active flags change in steps"},
        BadClip{"NoKeys", R"([{"property": "position", "keys": []}])",
                "curves[0]: keys: expected a non-empty array of keys"},
        BadClip{"NotAChildPath",
                R"([{"path": "Body//ArmL", "property": "position", "keys": [[0, [0, 0, 0]]]}])",
                "curves[0]: path: 'Body//ArmL' is not a child path"},
        BadClip{"TwoValues",
                R"([{"property": "scale", "keys": [[0, [1, 1, 1]]]},
                    {"property": "position", "keys": [[0, [0, 0, 0]], [0.5, [1, 2]]]}])",
                "curves[1].keys[1]: expected [time, [x, y, z]]"},
        BadClip{"KeyWithoutTime", R"([{"property": "position", "keys": [[[0, 0, 0]]]}])",
                "curves[0].keys[0]: expected [time, [x, y, z]]"},
        BadClip{"QuaternionForPosition", R"([{"property": "position", "keys": [[0, [0, 0, 0, 1]]]}])",
                "curves[0].keys[0]: expected [time, [x, y, z]]"},
        BadClip{"RotationFormsMixed",
                R"([{"property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 0, 1]]]}])",
                "curves[0].keys[1]: expected [time, [x, y, z]] in degrees or [time, [x, y, z, w]]"},
        BadClip{"ZeroQuaternion", R"([{"property": "rotation", "keys": [[0, [0, 0, 0, 0]]]}])",
                "curves[0].keys[0]: a quaternion of length 0 is no rotation"},
        BadClip{"ActiveNotAFlag", R"([{"property": "active", "keys": [[0, 1]]}])",
                "curves[0].keys[0]: expected [time, true or false]"},
        BadClip{"OutOfTimeOrder",
                R"([{"property": "position", "keys": [[0.5, [0, 0, 0]], [0.25, [1, 0, 0]]]}])",
                "curves[0].keys[1]: keys out of time order: 0.25 after 0.5"},
        BadClip{"SameTimeTwice",
                R"([{"property": "position", "keys": [[0.5, [0, 0, 0]], [0.5, [1, 0, 0]]]}])",
                "curves[0].keys[1]: keys out of time order: 0.5 after 0.5"},
        BadClip{"NegativeTime", R"([{"property": "position", "keys": [[-0.1, [0, 0, 0]]]}])",
                "curves[0].keys[0]: time -0.1 is negative"},
        BadClip{"PastTheEnd", R"([{"property": "position", "keys": [[0, [0, 0, 0]], [1.5, [1, 0, 0]]]}])",
                "curves[0].keys[1]: time 1.5 is past the clip's end (1)"},
        BadClip{"TooLargeForAFloat", R"([{"property": "scale", "keys": [[0, [1e39, 1, 1]]]}])",
                "curves[0].keys[0]: expected finite numbers"},
        BadClip{"SecondCurveForTheSameProperty",
                R"([{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]]]},
                    {"path": "Body", "property": "position", "keys": [[0, [1, 0, 0]]]}])",
                "curves[1]: a second position curve for 'Body'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
