// The UI system: knows the screen size and the canvases, hit-tests touches in screen space (the topmost
// touchable element wins) and delivers this frame's touches to widgets before Update. It uses no game
// time, so the UI keeps working at time scale 0.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class InputField;

class UISystem : public WorldService<UISystem> {
public:
    explicit UISystem(World& world);

    // The screen in pixels (headless default: the portrait phone the layouts are made for). Setting it
    // sets the input system's too, which scripted input measures fractions of the screen on.
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size);

    // Drawn elements in the order they are drawn: canvases by sorting order (then creation), and inside a
    // canvas in hierarchy order, so later ones cover earlier ones. Only enabled graphics on active objects.
    struct DrawItem {
        Graphic* graphic;
        ScreenRect rect;
    };
    std::vector<DrawItem> DrawList() const;

    struct Hit {
        Graphic* graphic = nullptr;     // the topmost touchable element under the point
        GameObject* handler = nullptr;  // the object that takes the touch (nullptr: nobody)
    };
    Hit Raycast(Vec2 screenPoint) const;

    // Clicks the button at an object path as a tap would (scripted input). False when there is no button
    // there, or it did not run (not interactable, inactive).
    bool PressButton(std::string_view objectPath);

    // The input field that takes typed text, if any.
    InputField* focusedField() const;
    void Focus(InputField* field);

    SystemPhase phase() const override { return SystemPhase::UI; }
    void BeforeUpdate() override;
    void BeforeFree(const std::vector<GameObject*>& objects) override;

private:
    friend class Canvas;
    struct Pointer {
        int id;
        Ref<GameObject> pressed;
        Vec2 pressPosition;
        Vec2 last;
    };
    void Add(Canvas& c);
    void Remove(Canvas& c);
    std::vector<Canvas*> RootCanvases() const;
    void Send(GameObject* target, void (PointerHandler::*fn)(const PointerEvent&), const PointerEvent& e);

    World& world_;
    Vec2 screenSize_{1080, 1920};
    std::vector<Canvas*> canvases_;
    std::vector<Pointer> pointers_;
    Ref<InputField> focused_;
};

}  // namespace engine
