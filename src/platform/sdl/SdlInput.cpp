// SDL event translation (see SdlInput.h).
#include "platform/sdl/SdlInput.h"

#include <SDL_touch.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace engine {

namespace {

// Translates SDL events into touches, key changes and typed text pushed into an Input. Handle is
// the way in: finger events go through a list of the fingers that are down, which gives each a
// small number it keeps until its up, and their window fractions become pixels, while key symbols
// go through a fixed mapping. The same list marks swallowed fingers, so a finger's down, moves and
// up are passed on or withheld together. CancelAll empties the list.
KeyCode KeyFor(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_HOME:
        case SDLK_AC_HOME:
            return KeyCode::Home;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        default:
            return KeyCode::None;
    }
}

}  // namespace

Vec2 SdlInput::ToScreen(float nx, float ny, int width, int height) {
    // SDL measures from the top left in fractions of the window; the game from the bottom left in pixels.
    return {std::clamp(nx, 0.0f, 1.0f) * static_cast<float>(width),
            (1.0f - std::clamp(ny, 0.0f, 1.0f)) * static_cast<float>(height)};
}

SdlInput::Finger* SdlInput::Find(SDL_TouchID touch, SDL_FingerID finger) {
    for (Finger& f : fingers_) {
        if (f.touch == touch && f.finger == finger) return &f;
    }
    return nullptr;
}

// Swallowed fingers hold numbers too, since they sit in the same list: with 0 and 2 taken, the
// next finger is 1.
int SdlInput::FreeId() const {
    auto taken = [&](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    };
    // The lowest free number: a lone mouse drag or first finger is 0.
    int id = 0;
    while (taken(id)) ++id;
    return id;
}

bool SdlInput::Handle(const SDL_Event& e, Input& input, int width, int height) {
    lastDown_ = -1;
    switch (e.type) {
        case SDL_FINGERDOWN: {
            const auto& t = e.tfinger;
            // A second down for a finger already in the list is dropped, so one finger cannot hold
            // two numbers.
            if (Find(t.touchId, t.fingerId)) return true;
            Finger f{t.touchId, t.fingerId, FreeId(), swallowing_};
            fingers_.push_back(f);
            // Set for swallowed fingers as well; the reset at the top limits it to this one event.
            lastDown_ = f.id;
            if (!f.swallowed) input.PushTouchDown(f.id, ToScreen(t.x, t.y, width, height));
            return true;
        }
        case SDL_FINGERMOTION: {
            const auto& t = e.tfinger;
            if (Finger* f = Find(t.touchId, t.fingerId); f && !f->swallowed) {
                input.PushTouchMove(f->id, ToScreen(t.x, t.y, width, height));
            }
            return true;
        }
        case SDL_FINGERUP: {
            const auto& t = e.tfinger;
            Finger* f = Find(t.touchId, t.fingerId);
            if (!f) return true;
            if (!f->swallowed) input.PushTouchUp(f->id, ToScreen(t.x, t.y, width, height));
            // The pointer difference is the index to erase. Later fingers shift down, but their
            // numbers are stored and stay the same.
            fingers_.erase(fingers_.begin() + (f - fingers_.data()));
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is consumed here, so holding a key pushes a single down.
            if (e.key.repeat) return true;
            KeyCode k = KeyFor(e.key.keysym.sym);
            if (k == KeyCode::None) return true;
            if (e.type == SDL_KEYDOWN) {
                input.PushKeyDown(k);
            } else {
                input.PushKeyUp(k);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            input.PushText(e.text.text);
            return true;
        default:
            return false;
    }
}

void SdlInput::CancelAll(Input& input) {
    for (const Finger& f : fingers_) {
        if (!f.swallowed) input.PushTouchCancel(f.id);
    }
    fingers_.clear();
}

}  // namespace engine
