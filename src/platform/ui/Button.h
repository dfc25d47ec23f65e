// A button: a tap that goes down and up on it runs its click listeners in order, scene-data bindings
// first, then code listeners. A button that is not interactable, disabled or on an inactive object does
// not run them.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Listeners.h"

namespace engine {

class Button : public Selectable {
public:
    // Scene data.
    std::vector<Binding> onClick;

    // Code listeners; the id is for RemoveListener. RemoveAllListeners leaves the scene-data bindings.
    int AddListener(std::function<void()> fn) { return listeners_.Add(std::move(fn)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Runs the listeners as a tap would. False (nothing run) when the button is not interactable.
    bool Click();
    // A pointer is down on it (for drawing the pressed look).
    bool pressed() const { return pressedBy_ > 0; }

    void OnPointerDown(const PointerEvent&) override { ++pressedBy_; }
    void OnPointerUp(const PointerEvent&) override {
        if (pressedBy_ > 0) --pressedBy_;
    }
    void OnPointerClick(const PointerEvent&) override { Click(); }
    // Buttons outside any canvas can still be pressed by object path.
    void Awake() override;
    void OnDisable() override { pressedBy_ = 0; }
    void ClickOp() { Click(); }

private:
    Listeners<> listeners_;
    int pressedBy_ = 0;
};

// Bindings for the press and the release of a pointer on an object (a fire button that shoots while held).
// It hears them whether or not a button on the same object is interactable.
class PointerTrigger : public PointerHandler {
public:
    // Scene data.
    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;

    int AddDownListener(std::function<void()> fn) { return down_.Add(std::move(fn)); }
    int AddUpListener(std::function<void()> fn) { return up_.Add(std::move(fn)); }

    void OnPointerDown(const PointerEvent&) override { down_.Invoke(onPointerDown, {}); }
    void OnPointerUp(const PointerEvent&) override { up_.Invoke(onPointerUp, {}); }

private:
    Listeners<> down_;
    Listeners<> up_;
};

}  // namespace engine
