// Animators in scene data: controllers and clips as assets by path or inline, and bad controller data
// refused with a message that says where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"

using namespace engine;

namespace {

// Holds clips named in scene data, the way a customization component keeps its kick clips.
class ClipShelf : public Component {
public:
    std::vector<AnimationClipRef> clips;
};
GOBBLE_REGISTER(ClipShelf) {
    type.Field("clips", &ClipShelf::clips);
}

// A component whose binding pulls the gate's trigger (scene-data bindings may call animator operations).
class LeverProbe : public Component {
public:
    Binding pull;
    void Pull() { pull.Invoke(); }
};
GOBBLE_REGISTER(LeverProbe) {
    type.Field("pull", &LeverProbe::pull).Op("Pull", &LeverProbe::Pull);
}

const char* kRunController = R"({
  "name": "Runner",
  "parameters": {"StartRun": "trigger"},
  "clips": ["Player/Idle", {"name": "Run", "length": 0.8, "loop": true}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run", "speed": 1.5}],
  "transitions": [{"from": "Idle", "to": "Run", "when": [{"param": "StartRun"}]}]
})";

TEST(AnimatorData, ControllerAndClipsByAssetPath) {
    scenetest::ContentFolder content;
    content.Write("anim/Player/Runner.controller.json", kRunController);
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

    auto* a = world.Find("Bruiser")->GetComponent<Animator>();
    auto* twin = world.Find("Twin")->GetComponent<Animator>();
    ASSERT_TRUE(a->controller());
    EXPECT_EQ(a->controller(), twin->controller()) << "one copy per asset";
    EXPECT_TRUE(a->applyRootMotion);
    EXPECT_EQ(a->updateMode, Animator::UpdateMode::UnscaledTime);
    ASSERT_TRUE(a->controller()->FindClip("Idle"));
    EXPECT_FLOAT_EQ(a->controller()->FindClip("Idle")->length, 2) << "a clip asset is named after its file";

    auto* shelf = world.Find("Bruiser")->GetComponent<ClipShelf>();
    ASSERT_EQ(shelf->clips.size(), 2u);
    EXPECT_EQ(shelf->clips[0]->name, "Spin");
    EXPECT_EQ(shelf->clips[1]->name, "Flip");

    world.Frame();
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetTrigger("StartRun");
    world.Frame();
    EXPECT_EQ(a->currentStateName(), "Run");
    EXPECT_EQ(twin->currentStateName(), "Idle") << "parameters are per animator";
}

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
    CallOperationOnObject(*world.Find("Lever"), "Pull", {});
    world.Frame();
    EXPECT_EQ(gate->currentStateName(), "Open");
}

struct BadController {
    const char* name;
    const char* controller;  // the Animator's "controller" value
    const char* expected;    // part of the error text
};

class BadControllerTest : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllerTest, RefusedWithTheReason) {
    scenetest::ContentFolder content;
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
    EXPECT_NE(error->find(GetParam().expected), std::string::npos) << *error;
    EXPECT_EQ(world.objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    ::testing::Values(
        BadController{"MissingAsset", R"("Nope/None")", "cannot be read"},
        BadController{"ClimbsOut", R"("../secrets")", "not a controller asset path"},
        BadController{"BrokenJson", R"("Broken")", "Broken.controller.json"},
        BadController{"NoStates", R"({"states": []})", "states"},
        BadController{"UnknownEntry", R"({"states": [{"name": "A"}], "entry": "B"})", "unknown state 'B'"},
        BadController{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states"},
        BadController{
            "UnknownParameter",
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
                      "unknown parameter type"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
