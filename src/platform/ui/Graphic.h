// What UI widgets share: a drawn element with a colour that can take touches (Graphic), and the
// receiving side of pointer presses (PointerHandler), which the UI system calls on the object that a
// touch lands on or on its nearest ancestor that handles pointers.
#pragma once

#include "platform/core/World.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // A touch that lands on it stops here (it does not reach what is drawn below), and goes to the
    // nearest pointer handler among this object and its ancestors.
    bool raycastTarget = true;
};

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0, 0};       // screen pixels
    Vec2 delta{0, 0};          // since the last event of this pointer
    Vec2 pressPosition{0, 0};  // where the pointer went down
};

class PointerHandler : public Component {
public:
    virtual void OnPointerDown(const PointerEvent&) {}
    // While the pointer that went down here moves (wherever it is now).
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Down and up on the same handler object.
    virtual void OnPointerClick(const PointerEvent&) {}
};

// A widget with an interactable switch (buttons, sliders, input fields).
class Selectable : public PointerHandler {
public:
    bool interactable = true;
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
