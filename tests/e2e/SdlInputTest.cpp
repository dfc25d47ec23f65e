// The desktop window's input translation: SDL finger, mouse and key events become the engine's touches
// and keys, in pixels from the bottom left, with no touch counted twice.
#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_touch.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlInput.h"

using namespace engine;

namespace {

// With this size a finger at x 0.5, y 0.25 lands at pixel (270, 720): 0.5 * 540 across, and (1 -
// 0.25) * 960 up, because SDL measures y down from the top.
constexpr int kW = 540, kH = 960;
constexpr SDL_TouchID kScreen = 7;  // a touch screen

// x and y are fractions of the window, from 0 to 1, as SDL reports fingers. Fields not set here
// stay zero from the braces.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Feeds one event to the translator. The tests then run world.Frame() before they read touches
    // or keys from input.
    void Send(const SDL_Event& e) { sdl.Handle(e, input, kW, kH); }
    World world;
    // Must stay below world: members are initialised in the order they are declared, and this
    // reference is taken from world.
    Input& input = Input::Of(world);
    SdlInput sdl;
};

TEST_F(SdlInputTest, MouseDragIsTouchZeroInPixelsFromTheBottomLeft) {
    Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.25f));
    world.Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(270, 720));

    Send(Finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 0.6f, 0.25f));
    world.Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // A tenth of the width is 54 pixels. The tolerance absorbs float rounding, as 0.6f - 0.5f is
    // not exactly 0.1.
    EXPECT_NEAR(input.GetTouch(0).deltaPosition.x, 54, 1e-3);
    EXPECT_NEAR(input.GetTouch(0).deltaPosition.y, 0, 1e-3);

    Send(Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.6f, 0.25f));
    world.Frame();
    // A lifted finger is still listed for the frame that reports its end, so the count is 1 here
    // and not 0.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, MouseButtonEventsBesideTheirFingerEventsMakeOneTouch) {
    // One click as SDL reports it with SDL_HINT_MOUSE_TOUCH_EVENTS, and a touch-screen tap with the mouse
    // events SDL makes up for it.
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 100;
    mouse.button.y = 100;
    Send(mouse);
    Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.2f, 0.1f));
    // This id marks a mouse event that SDL made from a touch, so the same click now stands for the
    // tap sent next.
    mouse.button.which = SDL_TOUCH_MOUSEID;
    Send(mouse);
    Send(Finger(SDL_FINGERDOWN, kScreen, 41, 0.8f, 0.9f));
    world.Frame();
    // Four events, two touches: one for the mouse's finger event and one for finger 41. The two
    // button events add none.
    EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(SdlInputTest, TouchScreenFingersTakeTheLowestFreeNumbers) {
    Send(Finger(SDL_FINGERDOWN, kScreen, 1001, 0.1f, 0.1f));
    Send(Finger(SDL_FINGERDOWN, kScreen, 1002, 0.9f, 0.9f));
    // A repeated down of a finger already down is not a new finger.
    Send(Finger(SDL_FINGERDOWN, kScreen, 1002, 0.9f, 0.9f));
    world.Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);

    Send(Finger(SDL_FINGERUP, kScreen, 1001, 0.1f, 0.1f));
    world.Frame();
    // Finger 1001 has given back number 0 while 1002 still holds 1, so 1003 should get 0.
    Send(Finger(SDL_FINGERDOWN, kScreen, 1003, 0.5f, 0.5f));
    world.Frame();
    bool newFingerIsZero = false;
    // Searches the whole list, so the test does not depend on the order of touches. Asking for
    // Began as well keeps an older touch numbered 0 from passing.
    for (const Touch& t : input.touches()) newFingerIsZero |= t.fingerId == 0 && t.phase == TouchPhase::Began;
    EXPECT_TRUE(newFingerIsZero);
}

TEST_F(SdlInputTest, EscapeAndThePhoneBackKeyAreEscapeAndRepeatsAreNotPresses) {
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    world.Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    world.Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    Send(Key(SDL_KEYUP, SDLK_ESCAPE));
    world.Frame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));

    // Escape was released above, so this down counts as a fresh press, not a continued hold.
    Send(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    Send(Key(SDL_KEYDOWN, SDLK_k));
    world.Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::K));
}

TEST_F(SdlInputTest, ASwallowedFingerStaysSwallowedUntilItLifts) {
    sdl.SetSwallowing(true);
    Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    // lastDown() reports the finger's number even though the touch is swallowed, and without
    // waiting for a frame.
    EXPECT_EQ(sdl.lastDown(), 0);
    sdl.SetSwallowing(false);
    // Swallowing is already off, yet this move and lift must not surface: what counts is the state
    // when the finger went down.
    Send(Finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 0.6f, 0.5f));
    Send(Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.6f, 0.5f));
    world.Frame();
    EXPECT_EQ(input.touchCount(), 0);

    // The same SDL finger id is used again. The lift ended the swallowing, so this press counts.
    Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    world.Frame();
    EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(SdlInputTest, CancelAllEndsTheFingersThatAreDown) {
    Send(Finger(SDL_FINGERDOWN, kScreen, 5, 0.5f, 0.5f));
    world.Frame();
    sdl.CancelAll(input);
    // The cancellation shows up as a touch in the next frame, which lets game code see the finger
    // end.
    world.Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    // Its late up is not a touch any more.
    Send(Finger(SDL_FINGERUP, kScreen, 5, 0.5f, 0.5f));
    world.Frame();
    world.Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
