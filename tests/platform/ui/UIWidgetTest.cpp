// Buttons, sliders, pointer triggers, input fields and scroll views: their listeners, their switches, taps
// delivered through the input queue (at time scale 0 too) and scene data with bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// Bindings reach UIProbe inside a world that tests do not call directly, so its operations report
// through this shared pointer. A test points it at its own vector before anything can fire and
// sets it back to null before that vector goes away; while it is null, notes are dropped.
std::vector<std::string>* g_calls = nullptr;

// What scene-data bindings call.
class UIProbe : public Component {
public:
    void Tap() { Note("Tap"); }
    void Count(int32_t n) { Note("Count" + std::to_string(n)); }
    // std::to_string prints six decimals, so 0.25 gives "0.250000" and the first four characters
    // keep "0.25"; 0.5 is noted as "0.50".
    void Volume(float v) { Note("Volume" + std::to_string(v).substr(0, 4)); }
    void Name(const std::string& s) { Note("Name:" + s); }
    void Note(const std::string& s) {
        if (g_calls) g_calls->push_back(s);
    }
};
GOBBLE_REGISTER(UIProbe) {
    // Bindings find an operation by these strings, so a name here has to match the op given to
    // Bind and the "op" in the scene data.
    type.Op("Tap", &UIProbe::Tap)
        .Op("Count", &UIProbe::Count)
        .Op("Volume", &UIProbe::Volume)
        .Op("Name", &UIProbe::Name);
}
GOBBLE_REGISTER_AT_LOAD(UIProbe);

// Leaving out arg stores an empty OpArg, which lets the widget supply its own value, such as the
// slider's number or the field's text. A given arg wins over that value, and its type should match
// the operation's parameter, hence int32_t{3} for Count.
Binding Bind(GameObject& target, const char* op, OpArg arg = {}) {
    Binding b;
    b.target = Ref<GameObject>(&target);
    b.component = "UIProbe";
    b.op = op;
    b.arg = std::move(arg);
    return b;
}

// Gives each test a fresh world with one Canvas and a probe object whose operations write into
// calls. Widgets are built under the canvas with Widget, then driven either directly or through
// the input queue with Tap.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        g_calls = &calls;
        GameObject& c = world.CreateObject("Canvas");
        c.AddComponent<Canvas>();
        probe = &world.CreateObject("Probe");
        probe->AddComponent<UIProbe>();
    }
    // This body runs before the members are destroyed. Since calls is destroyed before world,
    // clearing the pointer here keeps anything that fires during the world's teardown from writing
    // into a dead vector.
    ~WidgetTest() override { g_calls = nullptr; }

    // Builds the widget as a child of the fixture's Canvas, with its size set and an Image in
    // place before W itself is added. The rectangle stays centred on the screen, so the default
    // 300 wide one covers x 390 to 690 and a touch at kCentre hits it.
    template <class W>
    W& Widget(const std::string& name, Vec2 size = {300, 100}) {
        GameObject& o = world.CreateObject(name, &world.Find("Canvas")->transform());
        o.AddComponent<RectTransform>()->sizeDelta = size;
        o.AddComponent<Image>();
        return *o.AddComponent<W>();
    }
    // Both events are queued at once, but the down is handled in one frame and the up in the next.
    // With a single frame the widget would still be held and no click would have happened.
    void Tap(Vec2 at) {
        Input::Of(world).PushTouchDown(0, at);
        Input::Of(world).PushTouchUp(0, at);
        world.RunFrames(2);
    }

    World world;
    GameObject* probe = nullptr;
    std::vector<std::string> calls;
    // The middle of a 1080 by 1920 screen, where Widget places things.
    const Vec2 kCentre{540, 960};
};

TEST_F(WidgetTest, ClickRunsBindingsThenCodeListenersInOrder) {
    Button& b = Widget<Button>("Start");
    b.onClick = {Bind(*probe, "Tap"), Bind(*probe, "Count", int32_t{3})};
    b.AddListener([this] { calls.push_back("code1"); });
    // AddListener returns a handle that removes just that listener. Taking out the middle one of
    // three shows that the others keep their order.
    const int second = b.AddListener([this] { calls.push_back("code2"); });
    b.AddListener([this] { calls.push_back("code3"); });
    b.RemoveListener(second);
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"Tap", "Count3", "code1", "code3"}));
    calls.clear();
    b.RemoveAllListeners();
    b.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"Tap", "Count3"})) << "scene-data bindings stay";
}

// Each case spoils a working button in one way, then tries the three routes to a click: calling
// Click, pressing by object path and a touch on the screen. The listener must stay silent for all
// three.
TEST_F(WidgetTest, ButtonsThatCannotBePressed) {
    struct Case {
        const char* name;
        std::function<void(Button&)> spoil;
    };
    for (const Case& c :
         {Case{"not interactable", [](Button& b) { b.interactable = false; }},
          Case{"inactive", [](Button& b) { b.gameObject().SetActive(false); }},
          Case{"inactive parent", [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }},
          Case{"disabled", [](Button& b) { b.SetEnabled(false); }}}) {
        // A new world per case keeps one case's switched-off button or canvas from affecting the
        // next.
        World w;
        GameObject& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& o = w.CreateObject("Claim", &canvas.transform());
        o.AddComponent<Image>();
        auto* b = o.AddComponent<Button>();
        int clicks = 0;
        b->AddListener([&] { ++clicks; });
        c.spoil(*b);
        EXPECT_FALSE(b->Click()) << c.name;
        EXPECT_FALSE(UISystem::Of(w).PressButton("Canvas/Claim")) << c.name;
        Input::Of(w).PushTouchDown(0, {540, 960});
        Input::Of(w).PushTouchUp(0, {540, 960});
        w.RunFrames(2);
        EXPECT_EQ(clicks, 0) << c.name;
    }
}

TEST_F(WidgetTest, OneClickRunsEveryListenerEvenIfAnEarlierOneChangesTheButton) {
    Button& b = Widget<Button>("Claim");
    GameObject& doomed = world.CreateObject("Doomed");
    doomed.AddComponent<UIProbe>();
    b.onClick = {Bind(doomed, "Tap"), Bind(*probe, "Count", int32_t{1})};
    // The first listener makes the button unpressable in the middle of its own click. The later
    // one must still run, so whether a press is allowed is settled once, before the listeners are
    // called.
    b.AddListener([&] {
        b.interactable = false;
        b.gameObject().SetActive(false);
    });
    b.AddListener([this] { calls.push_back("after"); });
    world.Destroy(&doomed);
    // The frame lets the destruction finish, so the click meets a binding whose target is gone.
    world.Frame();
    // Capturing starts right before the click, so the empty log below shows that the dead binding
    // is passed over without a message.
    CaptureLogSink log;
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"Count1", "after"}))
        << "a binding to a destroyed object is skipped";
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(b.Click());
}

TEST_F(WidgetTest, ATapIsADownAndAnUpOnTheSameButton) {
    Button& b = Widget<Button>("Start");
    int clicks = 0;
    b.AddListener([&] { ++clicks; });
    // Down and up inside one frame: the down is seen in frame 1, the up (and the click) in frame 2.
    Input::Of(world).PushTouchDown(0, kCentre);
    Input::Of(world).PushTouchUp(0, kCentre);
    world.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(b.pressed());
    world.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b.pressed());

    // Pressed here and released elsewhere, or the other way round: no click.
    Input::Of(world).PushTouchDown(0, kCentre);
    Input::Of(world).PushTouchUp(0, {10, 10});
    // The reverse case uses another finger id, so its press is tracked apart from finger 0's.
    // Neither finger goes down and up on the button, and the count stays at 1.
    Input::Of(world).PushTouchDown(1, {10, 10});
    Input::Of(world).PushTouchUp(1, kCentre);
    world.RunFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TheUIKeepsWorkingAtTimeScaleZero) {
    Button& resume = Widget<Button>("Resume");
    // Only the click sets the scale back to 1, so the check at the end passes only if the tap got
    // through while time stood still.
    resume.AddListener([this] { world.time().timeScale = 1; });
    world.time().timeScale = 0;
    Tap(kCentre);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(WidgetTest, ScriptedPressesByObjectPath) {
    Button& b = Widget<Button>("Start Button");
    int clicks = 0;
    b.AddListener([&] { ++clicks; });
    std::string error;
    // The path is the rest of the line after "press", so it may contain spaces, as "Start Button"
    // does. The second press names an object that does not exist and must pass without adding a
    // click.
    auto script = InputScript::Parse("f2 press Canvas/Start Button\nf3 press Canvas/Nothing", error);
    ASSERT_TRUE(script) << error;
    Input::Of(world).SetScript(std::move(*script));
    world.RunFrames(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, PointerTriggerHearsDownAndUp) {
    GameObject& fire = Widget<Button>("Fire").gameObject();
    // The button is switched off to show that the trigger listens on its own and does not depend
    // on the button accepting presses.
    fire.GetComponent<Button>()->interactable = false;
    auto* trigger = fire.AddComponent<PointerTrigger>();
    trigger->onPointerDown = {Bind(*probe, "Count", int32_t{1})};
    trigger->onPointerUp = {Bind(*probe, "Count", int32_t{0})};
    Input::Of(world).PushTouchDown(0, kCentre);
    world.Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"Count1"});
    // Holding for several frames must not repeat the down binding, so calls still has one Count1
    // when the finger lifts.
    world.RunFrames(5);  // held
    Input::Of(world).PushTouchUp(0, {1, 1});
    world.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Count1", "Count0"})) << "released anywhere";
}

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float expected;
};

class SliderClampTest : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderClampTest, ValueStaysInRange) {
    const SliderCase& c = GetParam();
    World world;
    auto* s = world.CreateObject("Bar").AddComponent<Slider>();
    // The range is set before the listener is added, so heard records only what SetValue causes.
    s->SetMaxValue(c.max);
    s->SetMinValue(c.min);
    s->wholeNumbers = c.whole;
    std::vector<float> heard;
    s->AddListener([&](float v) { heard.push_back(v); });
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expected);
    // The slider starts at 0, so a case that ends at 0 has not moved and must stay silent: -20 is
    // clamped to 0 and nothing is heard. In the Whole case 42.6 rounds to 43, and the listener
    // hears 43, not the number passed in.
    EXPECT_EQ(heard, c.expected == 0 ? std::vector<float>{} : std::vector<float>{c.expected})
        << "heard once if it moved";
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, so the case names have no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SliderClampTest,
                         ::testing::Values(SliderCase{"Inside", 0, 1, false, 0.6f, 0.6f},
                                           SliderCase{"Above", 0, 1, false, 1.5f, 1.0f},
                                           // A health bar whose health went negative shows empty.
                                           SliderCase{"Below", 0, 100, false, -20, 0},
                                           SliderCase{"Whole", 0, 100, true, 42.6f, 43},
                                           SliderCase{"OtherRange", -5, 5, false, 7, 5},
                                           SliderCase{"NotANumber", 0, 1, false, std::nanf(""), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, SliderListenersHearTheNewValue) {
    Slider& s = Widget<Slider>("Music", {1000, 50});
    s.onValueChanged = {Bind(*probe, "Volume"), Bind(*probe, "Count", int32_t{7})};
    std::vector<float> heard;
    s.AddListener([&](float v) { heard.push_back(v); });
    s.SetValue(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Volume0.25", "Count7"}))
        << "no argument: the value; else its own";
    s.SetValue(0.25f);
    s.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(heard, std::vector<float>{0.25f}) << "same value, or without notice: not heard";
    // The value is 0.5 from the silent set above. Lowering the maximum to 0.3 moves it, and unlike
    // SetValueWithoutNotify this does tell the listeners.
    s.SetMaxValue(0.3f);
    EXPECT_FLOAT_EQ(s.value(), 0.3f) << "a lower maximum pulls the value down";
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.3f}));
}

TEST_F(WidgetTest, DraggingASliderMovesItsValueAndFill) {
    Slider& s = Widget<Slider>("Bar", {1000, 50});
    GameObject& fill = world.CreateObject("Fill", &s.transform());
    s.fillRect = Ref<RectTransform>(fill.AddComponent<RectTransform>());
    // With no size of its own, the fill's width can come only from where the slider places it, so
    // its right edge shows the value.
    fill.GetComponent<RectTransform>()->sizeDelta = {0, 0};
    // The bar spans x 40..1040 on screen.
    Input::Of(world).PushTouchDown(0, {290, 960});
    world.Frame();
    // The touch is 250 units into a bar 1000 wide: (290 - 40) / 1000 = 0.25. Pressing alone sets
    // the value, before any move.
    EXPECT_FLOAT_EQ(s.value(), 0.25f);
    // The drag goes on past the end of the bar, and the value stops at the maximum.
    Input::Of(world).PushTouchMove(0, {2000, 960});
    world.Frame();
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    Input::Of(world).PushTouchMove(0, {790, 960});
    Input::Of(world).PushTouchUp(0, {790, 960});
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(s.value(), 0.75f);
    // Three quarters of the bar: 40 + 0.75 * 1000 = 790.
    EXPECT_NEAR(fill.GetComponent<RectTransform>()->screenRect().max.x, 790, 0.01f);
    s.interactable = false;
    // On a working slider this tap would give (100 - 40) / 1000 = 0.06.
    Tap({100, 960});
    EXPECT_FLOAT_EQ(s.value(), 0.75f);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhenFocused) {
    InputField& field = Widget<InputField>("Name");
    field.characterLimit = 5;
    field.onEndEdit = {Bind(*probe, "Name")};
    // Text typed without focus is thrown away, not kept: it does not turn up once the field is
    // focused below.
    Input::Of(world).PushText("ignored");
    world.Frame();
    EXPECT_EQ(field.text, "") << "not focused";
    Tap(kCentre);
    EXPECT_TRUE(field.isFocused());
    // The é takes two bytes in UTF-8, so "héllo" is six bytes but five characters. It fits the
    // limit whole and only the "!" is cut.
    Input::Of(world).PushText("héllo!");
    world.Frame();
    EXPECT_EQ(field.text, "héllo") << "the limit counts characters";
    Input::Of(world).PushKeyDown(KeyCode::Backspace);
    Input::Of(world).PushKeyUp(KeyCode::Backspace);
    world.RunFrames(2);
    // Return ends the edit: the binding gets the text left after the backspace, "héll", and the
    // field gives up focus.
    Input::Of(world).PushKeyDown(KeyCode::Return);
    world.Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"Name:héll"});
    EXPECT_FALSE(field.isFocused());
}

TEST_F(WidgetTest, DraggingAScrollViewMovesItsContent) {
    ScrollView& view = Widget<ScrollView>("Shop", {600, 600});
    GameObject& content = world.CreateObject("Content", &view.transform());
    view.content = Ref<RectTransform>(content.AddComponent<RectTransform>());
    view.horizontal = false;
    UISystem::Of(world).SetScreenSize({540, 960});  // half scale: 1 pixel is 2 canvas units
    Input::Of(world).PushTouchDown(0, {270, 480});
    world.Frame();
    Input::Of(world).PushTouchMove(0, {300, 530});
    world.Frame();
    // The finger moved 30 pixels across and 50 up, which is 60 and 100 canvas units at half scale.
    // With horizontal off, the 60 is dropped.
    EXPECT_EQ(view.content->anchoredPosition, Vec2(0, 100));
}

TEST(UIData, ButtonsAndSlidersBoundInSceneData) {
    scenetest::ContentFolder content;
    // The bindings target object 9, which comes after them in the data, so references must resolve
    // whatever the order. The slider value 7 and the fill amount 3 are out of range on purpose, to
    // show clamping on load.
    content.Scene("menu", R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
       "children": [
        {"id": 2, "name": "Start", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 100], "sizeDelta": [400, 150]},
          {"type": "Image", "color": "#FFCC00", "sprite": "UI/StartButton"},
          {"type": "Button", "onClick": [{"target": 9, "component": "UIProbe", "op": "Tap"},
                                         {"target": 9, "component": "UIProbe", "op": "Count", "arg": 2}]}]},
        {"name": "Volume", "components": [
          {"type": "RectTransform", "sizeDelta": [800, 40]},
          {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 3},
          {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 7,
           "onValueChanged": [{"target": 9, "component": "UIProbe", "op": "Volume"}]}]},
        {"name": "Label", "components": [
          {"type": "Text", "text": "<b>Level</b> 3", "alignment": "MiddleCenter"}]}]},
      {"id": 9, "name": "Manager", "components": [{"type": "UIProbe"}]}]})");
    World world(content.Options());
    std::vector<std::string> calls;
    // Set before the scene loads, so a notice sent during loading would end up in calls and fail
    // the emptiness check below.
    g_calls = &calls;
    ASSERT_EQ(world.LoadSceneNow("menu"), std::nullopt);
    auto* slider = world.FindByPath("Canvas/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped when loaded, without a notice";
    EXPECT_EQ(world.FindByPath("Canvas/Volume")->GetComponent<Image>()->fillAmount(), 1.0f);
    EXPECT_EQ(world.FindByPath("Canvas/Start")->GetComponent<Image>()->sprite.path, "UI/StartButton");
    EXPECT_EQ(world.FindByPath("Canvas/Label")->GetComponent<Text>()->plainText(), "Level 3");
    EXPECT_TRUE(calls.empty());

    // Start is anchored at the bottom centre, 100 units up and 150 tall, so it covers y 100 to 250
    // and x 340 to 740, and this touch lands inside.
    Input::Of(world).PushTouchDown(0, {540, 150});
    Input::Of(world).PushTouchUp(0, {540, 150});
    world.RunFrames(2);
    slider->SetValue(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Tap", "Count2", "Volume0.50"}));
    // The vector is local and goes away before the world does, so the pointer must be cleared
    // first.
    g_calls = nullptr;
}

}  // namespace
