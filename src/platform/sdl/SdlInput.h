// Turns SDL events into the engine's raw input: fingers (a mouse drag is finger 0, with pixel deltas; a
// real touch screen's fingers take the next free numbers; SDL's mouse events are left alone, since with
// SDL_HINT_MOUSE_TOUCH_EVENTS the mouse already arrives as a finger and a touch screen's fingers would come
// twice), keys (Escape and the phone's back key are Escape), typed text.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL_events.h>

#include "platform/core/Math.h"

namespace engine {

class Input;

class SdlInput {
public:
    // Pushes what `e` means into `input`; the screen is `width` x `height` framebuffer pixels. Returns
    // true when the event was input (a finger, key or text event).
    bool Handle(const SDL_Event& e, Input& input, int width, int height);
    // Ends every finger that is down (the window lost focus: its ups would never come).
    void CancelAll(Input& input);
    // While swallowing, finger events go nowhere; a finger that went down while swallowing stays
    // swallowed until it comes up.
    void SetSwallowing(bool on) { swallowing_ = on; }
    // The finger that went down in the last Handle call, or -1.
    int lastDown() const { return lastDown_; }

    static Vec2 ToScreen(float nx, float ny, int width, int height);

private:
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
        bool swallowed;
    };
    Finger* Find(SDL_TouchID touch, SDL_FingerID finger);
    int FreeId() const;

    std::vector<Finger> fingers_;
    bool swallowing_ = false;
    int lastDown_ = -1;
};

}  // namespace engine
