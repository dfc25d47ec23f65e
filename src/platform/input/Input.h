// Touches and keys as the game reads them each frame. Backends (the desktop window, the phone, a script)
// push raw events into a queue between frames; the input system turns every event since the last frame
// into this frame's records before Update, so a finger that goes down and up inside one frame still reads
// Began in one frame and Ended in the next.
//
// Positions are pixels from the bottom-left corner of the screen, y up (the UI's screen space too).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace engine {

class InputScript;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};  // pixels moved since the last frame
};

// The keys the game reads. Escape is also the phone's back key.
enum class KeyCode : uint8_t {
    None,
    Escape,
    Home,
    Return,
    Backspace,
    Space,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

// "escape" (or "back"), "home", "return" (or "enter"), "backspace", "space", "0".."9", "a".."z", any case.
KeyCode KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

class Input : public WorldService<Input> {
public:
    explicit Input(World& world);
    ~Input() override;
    World& world() const { return world_; }

    // This frame's touches, in the order their fingers went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // A record with fingerId -1 when there is no touch `index`.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    bool GetKeyDown(KeyCode key) const { return Flag(key, kDown); }  // went down this frame
    bool GetKey(KeyCode key) const { return Flag(key, kHeld); }      // is down
    bool GetKeyUp(KeyCode key) const { return Flag(key, kUp); }      // came up this frame
    // Text typed since the last frame (for a focused input field).
    const std::string& inputString() const { return text_; }
    // Buttons pressed by object path this frame (scripted input; the UI system clicks them).
    const std::vector<std::string>& buttonPresses() const { return presses_; }
    // Editor commands given this frame ("select Level1/Content/z40 wall", "undo"...; scripted input), for
    // the level editor to carry out.
    const std::vector<std::string>& editCommands() const { return edits_; }

    // Raw events, in the order they happened.
    void PushTouchDown(int finger, Vec2 position);
    void PushTouchMove(int finger, Vec2 position);
    void PushTouchUp(int finger, Vec2 position);
    void PushTouchCancel(int finger);
    void PushKeyDown(KeyCode key);
    void PushKeyUp(KeyCode key);
    void PushText(std::string text);
    void PushButtonPress(std::string objectPath);
    void PushEditCommand(std::string command);
    // Events not yet shown: pushed since the last frame, or waiting behind an earlier change of their
    // finger or key.
    size_t queuedEvents() const { return queue_.size() + waiting_; }

    // The screen in pixels, which scripts' fractions of the screen are measured on. The UI system keeps it
    // equal to its own (UISystem::SetScreenSize sets both).
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    // Plays a script from the next frame on (replacing any other); its clock starts at that frame.
    void SetScript(InputScript script);
    bool scriptRunning() const;

    // Turns the queued events into this frame's records.
    SystemPhase phase() const override { return SystemPhase::Input; }
    void BeforeUpdate() override;

private:
    struct Event {
        enum Kind { Down, Move, Up, Cancel, KeyDown, KeyUp, Text, Press, Edit } kind = Down;
        int finger = 0;
        Vec2 position{0, 0};
        KeyCode key = KeyCode::None;
        std::string text;
        uint64_t order = 0;  // when it was pushed, among all events
    };
    enum KeyFlag : uint8_t { kHeld = 1, kDown = 2, kUp = 4, kChanged = 8 };
    bool Flag(KeyCode key, uint8_t flag) const { return (keys_[static_cast<size_t>(key)] & flag) != 0; }
    void Push(Event::Kind kind, int finger, Vec2 position = {}, KeyCode key = KeyCode::None,
              std::string text = {});
    void Sample();
    void SampleWaiting();
    Vec2 screenSize_{1080, 1920};
    bool ApplyTouch(const Event& e);
    bool ApplyKey(const Event& e);

    World& world_;
    std::vector<Event> queue_;  // pushed since the last frame, in order
    // Each finger's and key's events from the first one that had to wait on, in order. A frame takes from
    // their fronts until one waits again, so its cost follows what it shows, not what is still waiting.
    std::unordered_map<int, std::deque<Event>> waitingFingers_;
    std::deque<Event> waitingKeys_[static_cast<size_t>(KeyCode::Count)];
    size_t waiting_ = 0;
    uint64_t pushed_ = 0;
    std::vector<Touch> touches_;
    std::vector<Vec2> previous_;  // each touch's position at the start of the frame
    std::vector<uint8_t> fingerFlags_;
    uint8_t keys_[static_cast<size_t>(KeyCode::Count)] = {};
    std::string text_;
    std::vector<std::string> presses_;
    std::vector<std::string> edits_;
    std::unique_ptr<InputScript> script_;
    double scriptStart_ = -1;
    uint64_t scriptStartFrame_ = 0;
};

}  // namespace engine
