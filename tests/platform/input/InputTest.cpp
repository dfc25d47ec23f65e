// Touch phases and keys from the raw event stream, frame by frame, and scripted input.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/ContentFolder.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// Checks how queued touch, key and script events turn into what each frame shows. A test pushes
// raw events, or sets a parsed script, on the Input of a World and then runs a frame; only after
// that frame do the queries reflect them. The touch tests push a compact text form of the events
// and compare a compact text form of the result, so a whole frame is checked as one string. Events
// that cannot share a frame wait in the queue, which is why many tests run more frames than they
// push events for.
const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value that matches none of the cases above. With no default label,
    // compilers can warn when a new phase is left out of the switch.
    return "?";
}

// "0:Moved(10,0)+(10,0) 1:Began(5,5)": finger, phase, position and, when it moved, the movement.
std::string Describe(const Input& input) {
    // Default stream formatting prints a whole float without decimals, 10.0f as "10", so the
    // expected strings can be written with plain integers.
    std::ostringstream out;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        if (i) out << ' ';
        out << t.fingerId << ':' << PhaseName(t.phase) << '(' << t.position.x << ',' << t.position.y << ')';
        // Any difference from zero is printed, so an expected string without "+(...)" also asserts
        // that the finger did not move in that frame.
        if (t.deltaPosition != Vec2(0)) out << "+(" << t.deltaPosition.x << ',' << t.deltaPosition.y << ')';
    }
    return out.str();
}

// Raw events of one frame: "d0 5 5" down, "m0 5 5" move, "u0 5 5" up, "c0" cancel (finger 0).
void Push(Input& input, const std::string& events) {
    std::istringstream in(events);
    std::string op;
    while (in >> op) {
        // Everything after the first letter is the finger: "d0" gives 0. An op without digits
        // makes std::stoi throw, which fails the test.
        const int finger = std::stoi(op.substr(1));
        float x = 0, y = 0;
        // A cancel carries no position. Reading two numbers after it would hit the next op, put
        // the stream in a failed state and end the loop, silently dropping the events that follow.
        if (op[0] != 'c') in >> x >> y;
        switch (op[0]) {
            case 'd':
                input.PushTouchDown(finger, {x, y});
                break;
            case 'm':
                input.PushTouchMove(finger, {x, y});
                break;
            case 'u':
                input.PushTouchUp(finger, {x, y});
                break;
            case 'c':
                input.PushTouchCancel(finger);
                break;
        }
    }
}

// The length of expected sets how many frames run. It may be longer than eventsPerFrame, and the
// extra frames then get no new events and show what was still waiting.
struct PhaseCase {
    const char* name;
    std::vector<std::string> eventsPerFrame;  // pushed before each frame
    std::vector<std::string> expected;        // what the frame shows
};

class TouchPhaseTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhaseTest, EveryEventSinceTheLastFrameCounts) {
    const PhaseCase& c = GetParam();
    World world;
    Input& input = Input::Of(world);
    for (size_t f = 0; f < c.expected.size(); ++f) {
        if (f < c.eventsPerFrame.size()) Push(input, c.eventsPerFrame[f]);
        // The events must be pushed before the frame runs, since the frame is what takes them from
        // the queue.
        world.Frame();
        EXPECT_EQ(Describe(input), c.expected[f]) << "frame " << f + 1;
    }
    // A case has to list enough frames for all its events to show. A down and up pushed together
    // need two, Began and then Ended, so stopping after the first would leave the up queued and
    // fail here.
    EXPECT_EQ(input.queuedEvents(), 0u);
}

// A finger shows one phase per frame, so "d0 0 0 m0 10 0 u0 10 0" spreads over three frames. Moves
// in a row merge: 4,0 and then 9,2 from 0,0 show as one movement of (9,2). An up at another place
// does not get a Moved frame of its own; its Ended carries the movement, as in (3,4)+(3,4). The
// lambda turns each case's name into the test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchPhaseTest,
    ::testing::Values(
        PhaseCase{"DownAndUpInOneFrame", {"d0 5 5 u0 5 5"}, {"0:Began(5,5)", "0:Ended(5,5)", ""}},
        PhaseCase{"DownMoveUpInOneFrame",
                  {"d0 0 0 m0 10 0 u0 10 0"},
                  {"0:Began(0,0)", "0:Moved(10,0)+(10,0)", "0:Ended(10,0)", ""}},
        PhaseCase{"MovesOfOneFrameAddUp",
                  {"d0 0 0", "m0 4 0 m0 9 2", "", "u0 9 2"},
                  {"0:Began(0,0)", "0:Moved(9,2)+(9,2)", "0:Stationary(9,2)", "0:Ended(9,2)", ""}},
        PhaseCase{"MovesThenUpShowTheMovesFirst",
                  {"d0 0 0", "m0 7 0 u0 7 0"},
                  {"0:Began(0,0)", "0:Moved(7,0)+(7,0)", "0:Ended(7,0)"}},
        PhaseCase{"UpSomewhereElseMovesOnTheLastFrame",
                  {"d0 0 0", "u0 3 4"},
                  {"0:Began(0,0)", "0:Ended(3,4)+(3,4)"}},
        PhaseCase{"TwoFingersKeepTheirOrder",
                  {"d1 1 1 d0 2 2", "u1 1 1 m0 3 2"},
                  {"1:Began(1,1) 0:Began(2,2)", "1:Ended(1,1) 0:Moved(3,2)+(1,0)", "0:Stationary(3,2)"}},
        PhaseCase{"Cancel", {"d0 1 1", "c0"}, {"0:Began(1,1)", "0:Canceled(1,1)", ""}},
        PhaseCase{"StrayEventsAreDropped", {"u3 1 1 m3 2 2 c3"}, {""}},
        PhaseCase{"TapTapInOneFrame",
                  {"d0 1 1 u0 1 1 d0 2 2 u0 2 2"},
                  {"0:Began(1,1)", "0:Ended(1,1)", "0:Began(2,2)", "0:Ended(2,2)", ""}},
        PhaseCase{
            "MovingBackIsNoMovement", {"d0 0 0", "m0 5 0 m0 0 0"}, {"0:Began(0,0)", "0:Stationary(0,0)"}},
        // A second down without an up: the finger is still down and has moved there.
        PhaseCase{"DownTwice", {"d0 0 0", "d0 4 0"}, {"0:Began(0,0)", "0:Moved(4,0)+(4,0)"}},
        // Two fingers waiting take their turns by age, and a new finger goes behind fingers that waited.
        PhaseCase{"WaitingFingersKeepTheirOrder",
                  {"d0 1 1 u0 1 1 d1 5 5 u1 5 5 d0 2 2 u0 2 2", "d2 9 9"},
                  {"0:Began(1,1) 1:Began(5,5)", "0:Ended(1,1) 1:Ended(5,5) 2:Began(9,9)",
                   "2:Stationary(9,9) 0:Began(2,2)", "2:Stationary(9,9) 0:Ended(2,2)", "2:Stationary(9,9)"}},
        PhaseCase{"AFingerThatWaitedGoesDownAfterOnesThatDidNot",
                  {"d0 1 1 u0 1 1 d0 2 2", "d1 5 5"},
                  {"0:Began(1,1)", "0:Ended(1,1) 1:Began(5,5)", "1:Stationary(5,5) 0:Began(2,2)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Taps arriving faster than frames show them: each frame shows the next change of that finger, in the
// order the taps came, while another finger and the keys carry on as usual.
TEST(Input, ManyTapsOfOneFingerShowOneChangeAFrameInOrder) {
    constexpr int kTapsPerFrame = 20;
    constexpr int kFramesOfTaps = 10;
    World world;
    Input& input = Input::Of(world);
    // Finger 1 goes down before the loop and is also moved in frame 0. That frame shows only its
    // Began at 0, and the move waits. Frame 1 merges the waiting move to 1 with the new move to 2
    // and shows 2, which is frame + 1.
    input.PushTouchDown(1, {0, 0});
    // Tap n should show its down in frame 2n and its up in frame 2n + 1, so tap 199 ends in frame
    // 399.
    int next = 0;  // the tap whose down or up shows next
    bool down = true;
    // 20 taps in each of 10 frames make 200 taps, or 400 changes at one a frame. The one frame
    // more, number 400, checks that the finger is gone afterwards.
    for (int frame = 0; frame < 2 * kTapsPerFrame * kFramesOfTaps + 1; ++frame) {
        SCOPED_TRACE(frame);
        if (frame < kFramesOfTaps) {
            for (int i = 0; i < kTapsPerFrame; ++i) {
                // Each tap's x is its running number, which makes the order visible: the sixth tap
                // pushed in frame 3 lands at 3 * 20 + 5 = 65.
                const float x = static_cast<float>(frame * kTapsPerFrame + i);
                input.PushTouchDown(0, {x, 1});
                input.PushTouchUp(0, {x, 1});
            }
        }
        input.PushTouchMove(1, {static_cast<float>(frame + 1), 0});
        // Two key changes go in per frame and one comes out, so the key's backlog grows for the
        // whole test without delaying the touches.
        input.PushKeyDown(KeyCode::A);
        input.PushKeyUp(KeyCode::A);
        world.Frame();
        // Stays null when finger 0 is not among this frame's touches, which is right only once
        // every tap has been shown.
        const Touch* tap = nullptr;
        for (const Touch& t : input.touches()) {
            if (t.fingerId == 0) tap = &t;
            // The other finger began at 0 and from then on is where it was last moved.
            if (t.fingerId == 1) {
                EXPECT_EQ(t.position.x, frame == 0 ? 0.0f : static_cast<float>(frame + 1));
            }
        }
        // Each frame shows one change of the key as well: down, up, down, ...
        EXPECT_EQ(input.GetKeyDown(KeyCode::A), frame % 2 == 0);
        if (next == kTapsPerFrame * kFramesOfTaps) {
            EXPECT_EQ(tap, nullptr);
            continue;
        }
        // Has to be an ASSERT, because the lines below dereference the pointer.
        ASSERT_NE(tap, nullptr);
        EXPECT_EQ(tap->phase, down ? TouchPhase::Began : TouchPhase::Ended);
        EXPECT_EQ(tap->position.x, static_cast<float>(next));
        // A tap counts as shown only after its up. Its down and up were pushed with the same x, so
        // next must hold still between the two.
        if (!down) ++next;
        down = !down;
    }
    EXPECT_EQ(next, kTapsPerFrame * kFramesOfTaps);
}

// With no touches, 0 is already one past the end, so the test covers an index too high and one
// below zero. The finger number -1 tells the empty record from a real touch.
TEST(Input, GetTouchOutOfRangeIsAnEmptyRecord) {
    World world;
    Input& input = Input::Of(world);
    world.Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.GetTouch(0).fingerId, -1);
    EXPECT_EQ(input.GetTouch(-1).fingerId, -1);
}

TEST(Input, KeysPressedThisFrame) {
    World world;
    Input& input = Input::Of(world);
    input.PushKeyDown(KeyCode::Escape);
    input.PushKeyUp(KeyCode::Escape);
    input.PushKeyDown(KeyCode::K);
    world.Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    // The up is already queued, yet the key reads as held for this frame. Otherwise a press and
    // release between two frames would never be seen.
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::K));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Home));

    input.PushKeyDown(KeyCode::K);  // repeat while held: not a new press
    world.Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape)) << "the up of a one-frame press shows the next frame";
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::K));
    EXPECT_TRUE(input.GetKey(KeyCode::K));

    // An up, like a down, is reported for a single frame.
    world.Frame();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
}

TEST(Input, KeyNames) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    for (const Case& c :
         {Case{"escape", KeyCode::Escape}, Case{"Back", KeyCode::Escape}, Case{"home", KeyCode::Home},
          Case{"1", KeyCode::Alpha1}, Case{"A", KeyCode::A}, Case{"k", KeyCode::K},
          Case{"enter", KeyCode::Return}, Case{"f13", KeyCode::None}, Case{"", KeyCode::None}}) {
        // Names match in either case, "Back" is a second name for Escape, and a name that is not
        // known gives None instead of an error.
        EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    }
    EXPECT_EQ(KeyName(KeyCode::Alpha1), "1");
}

// The touches of a frame are there when Update runs.
class TouchReader : public Component {
public:
    std::vector<int> counts;
    // Adds one entry per Update, so the length of the list also tells how often Update ran.
    void Update() override { counts.push_back(Input::Of(world()).touchCount()); }
};

// The down shows in frame 1 and the up in frame 2, each as one touch, and frame 3 has none: 1, 1,
// 0. Three entries also prove that Update still runs while time stands still.
TEST(Input, UpdateSeesThisFramesTouchesAtTimeScaleZero) {
    World world;
    auto* reader = world.CreateObject("Reader").AddComponent<TouchReader>();
    world.time().timeScale = 0;
    Input::Of(world).PushTouchDown(0, {1, 1});
    Input::Of(world).PushTouchUp(0, {1, 1});
    world.RunFrames(3);
    EXPECT_EQ(reader->counts, (std::vector<int>{1, 1, 0}));
}

InputScript Script(const std::string& text) {
    std::string error;
    auto s = InputScript::Parse(text, error);
    // ASSERT cannot be used in a function that returns a value. A bad script is therefore reported
    // here and an empty one returned, so the caller goes on without touching a failed result.
    EXPECT_TRUE(s) << error;
    return s ? std::move(*s) : InputScript{};
}

TEST(InputScript, TapsDragsAndKeysArriveOnTime) {
    World world;
    Input& input = Input::Of(world);
    input.SetScript(Script(R"(
        # a tap in the first frame, a key in the third, a drag from 0.1 s
        0     tap 540 300
        f3    key 1
        0.1   drag 100 500 400 500 0.25 1
        0.5   hold k 0.1
    )"));
    std::vector<std::string> frames;
    float dragged = 0;
    int keyFrames = 0, held = 0;
    for (int f = 1; f <= 60; ++f) {
        world.Frame();
        frames.push_back(Describe(input));
        for (const Touch& t : input.touches()) {
            if (t.fingerId == 1) dragged += t.deltaPosition.x;
        }
        // Adds the frame number instead of one, so the sum tells when the key went down: frame 3
        // alone gives 3, and a further press after it would raise the sum.
        if (input.GetKeyDown(KeyCode::Alpha1)) keyFrames += f;
        if (input.GetKey(KeyCode::K)) ++held;
    }
    // The list counts from 0 while script frames count from 1, so frames[0] is what f1 shows.
    EXPECT_EQ(frames[0], "0:Began(540,300)");
    EXPECT_EQ(frames[1], "0:Ended(540,300)");
    EXPECT_EQ(frames[2], "");
    EXPECT_EQ(keyFrames, 3) << "down in frame 3 only";
    // 0.1 s is the start of frame 7 (the script's clock starts at 0 in frame 1).
    EXPECT_EQ(frames[6], "1:Began(100,500)");
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // exact position in mid-drag is left open.
    EXPECT_EQ(frames[7].rfind("1:Moved(", 0), 0u) << frames[7];
    // From x 100 to x 400 is 300. The sum takes in every phase of finger 1, so movement carried by
    // its last frame counts too.
    EXPECT_FLOAT_EQ(dragged, 300) << "the drag's moves add up to its whole length";
    EXPECT_EQ(held, 6) << "0.1 s is six frames";
    // The last command starts at 0.5 s and holds for 0.1 s, well inside the 60 frames.
    EXPECT_FALSE(input.scriptRunning());
}

// Fractions of the screen ("0.25w", "0.5h") land on the same spot of any screen; pixels stay pixels.
TEST(InputScript, FractionsOfTheScreenScaleWithItsSize) {
    struct Case {
        Vec2 screen;
        const char* text;
        const char* frames[3];
    };
    // The suffix picks the dimension, not the place in the command: "0.5h 0.5w" on 540 x 960 gives
    // x 480 and y 270. Moving from there to 0.1w 10, which is (54,10), yields the delta
    // (-426,-260). A drag of zero seconds still takes three frames, with the whole way from 108 to
    // 432 in the middle one.
    for (const Case& c :
         {Case{{1080, 1920}, "f1 tap 0.5w 0.25h", {"0:Began(540,480)", "0:Ended(540,480)", ""}},
          Case{{540, 960}, "f1 tap 0.5w 0.25h", {"0:Began(270,240)", "0:Ended(270,240)", ""}},
          Case{{540, 960}, "f1 tap 100 0.5h", {"0:Began(100,480)", "0:Ended(100,480)", ""}},
          Case{{540, 960},
               "f1 down 3 0.5h 0.5w\nf2 move 3 0.1w 10\nf3 up 3 1w 1h",
               {"3:Began(480,270)", "3:Moved(54,10)+(-426,-260)", "3:Ended(540,960)+(486,950)"}},
          Case{{540, 960},
               "0 drag 0.2w 0.5h 0.8w 0.5h 0",
               {"0:Began(108,480)", "0:Moved(432,480)+(324,0)", "0:Ended(432,480)"}}}) {
        World world;
        // Each case has its own World, so no size or script carries over, and the size is set
        // before any frame runs the script.
        UISystem::Of(world).SetScreenSize(c.screen);
        Input& input = Input::Of(world);
        input.SetScript(Script(c.text));
        for (const char* want : c.frames) {
            world.Frame();
            EXPECT_EQ(Describe(input), want) << c.text << " on " << c.screen.x << " x " << c.screen.y;
        }
    }
}

TEST(InputScript, RawFingerCommandsAndPresses) {
    World world;
    Input& input = Input::Of(world);
    // The path after press runs to the end of the line, spaces included. This world has no such
    // object, yet the press is still listed in buttonPresses.
    input.SetScript(
        Script("f1 down 2 10 10\nf2 move 2 30 10\nf3 up 2\nf3 press Canvas/Menu/Start Button\nf4 type hi"));
    world.RunFrames(3);
    EXPECT_EQ(Describe(input), "2:Ended(30,10)") << "up without a position lifts where the finger was";
    EXPECT_EQ(input.buttonPresses(), std::vector<std::string>{"Canvas/Menu/Start Button"});
    world.Frame();
    EXPECT_EQ(input.inputString(), "hi");
    // Presses are listed only for the frame they fall in; frame 3's is gone by frame 4.
    EXPECT_TRUE(input.buttonPresses().empty());
}

// A press names its target by path; a path nothing has when the press falls due is a warning then (the
// object may appear later in a run, so loading the script cannot tell).
TEST(InputScript, APressOfAPathNoObjectHasWarnsWithTheScriptLine) {
    World world;
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& menu = world.CreateObject("Menu", &canvas.transform());
    world.CreateObject("StartButton", &menu.transform());
    // Must exist before the frame that runs the presses, so that it catches their warning.
    CaptureLogSink log;
    std::string error;
    auto script = InputScript::Parse(
        "f1 press Canvas/Menu/StartButton\n# the label, not the button\nf1 press Canvas/Menu/Start\n"
        "f3 press Canvas/Later\n",
        error, "run.txt");
    ASSERT_TRUE(script) << error;
    Input::Of(world).SetScript(std::move(*script));
    world.Frame();
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"run.txt line 3: press Canvas/Menu/Start: no object has that path"});
    // Made after frame 1 and before f3, when its press falls due, so the count of warnings stays
    // at the one from before.
    world.CreateObject("Later", &canvas.transform());
    world.RunFrames(3);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << "Canvas/Later exists by the time it is pressed";
    EXPECT_FALSE(Input::Of(world).scriptRunning());
}

TEST(InputScript, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c :
         {Case{"0 tap 1", "line 1: tap X Y"}, Case{"\n\nsoon tap 1 1", "line 3: a line starts"},
          Case{"f0 tap 1 1", "line 1: bad frame"}, Case{"-1 key a", "line 1: a line starts"},
          Case{"1 key q7", "line 1: unknown key 'q7'"}, Case{"1 jump", "line 1: unknown command"},
          Case{"1 press", "line 1: press needs an object path"}, Case{"1 drag 0 0 1 1", "line 1: drag X0"},
          Case{"1 up 0 5", "line 1: up FINGER"}, Case{"1 hold a", "line 1: hold KEY SECONDS"},
          Case{"1 tap x y", "line 1: tap"}, Case{"1 tap 1 1 1.5", "line 1: tap X Y [FINGER], FINGER 0 to 9"},
          Case{"1 tap 1 1 1e300", "line 1: tap"}, Case{"1 drag 0 0 1 1 0.5 10", "line 1: drag"},
          Case{"1 down -1 5 5", "line 1: down FINGER"}, Case{"1 cancel 99999999999", "line 1: cancel"},
          Case{"1 tap 0.5x 1", "line 1: tap"}, Case{"1 tap 1 1 0.5w", "line 1: tap"},
          Case{"1 drag 0 0 1 1 0.5h", "line 1: drag"}, Case{"1 down 1w 5 5", "line 1: down FINGER"},
          Case{"1 tap w 1", "line 1: tap"}}) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        // Only the start of the message is compared, so an expected text may stop short of the
        // full usage line.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(InputScript, LoadsFromAFile) {
    scenetest::ContentFolder folder;
    folder.Write("run.input", "0 key back  # the phone's back key\n1 tap 1 2\n");
    std::string error;
    auto script = InputScript::LoadFile(folder.dir() / "run.input", error);
    ASSERT_TRUE(script) << error;
    // Two commands: the text after # on the first line is ignored, and the command before it still
    // counts.
    EXPECT_EQ(script->commandCount(), 2u);
    EXPECT_FALSE(InputScript::LoadFile(folder.dir() / "missing.input", error));
    // Looks anywhere in the message, so a folder path in front of the file name does not matter.
    EXPECT_NE(error.find("missing.input: cannot be read"), std::string::npos) << error;
    // A folder reads as an empty stream; it must not pass for an empty script.
    EXPECT_FALSE(InputScript::LoadFile(folder.dir(), error));
    EXPECT_NE(error.find("is a folder, not a script"), std::string::npos) << error;
}

}  // namespace
