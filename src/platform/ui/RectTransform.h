// Where a UI element sits: a rectangle anchored to its parent's, and the canvas at the top of a UI tree
// that maps its reference resolution onto the real screen. Layouts are written for the reference
// resolution; any screen size gets the same layout scaled by the canvas.
//
// Screen space is pixels from the bottom-left corner, y up (the same as touch positions). Canvas units
// are reference pixels. An object without a RectTransform inside a canvas takes its parent's rectangle.
#pragma once

#include "platform/core/World.h"

namespace engine {

struct ScreenRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The same rectangle measured from the top-left corner of a screen `screenHeight` pixels tall, y down
    // (what a renderer usually wants): its top-left corner.
    Vec2 TopLeft(float screenHeight) const { return {min.x, screenHeight - max.y}; }
    bool operator==(const ScreenRect&) const = default;
};

class RectTransform : public Component {
public:
    // Scene data, in canvas units. The anchors are fractions of the parent's rectangle: equal anchors pin
    // a point, different ones stretch with the parent. The pivot is the point of this rectangle (0..1)
    // that `anchoredPosition` places, relative to the anchors' point.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};  // the size minus the anchors' span

    // The size in canvas units.
    Vec2 rectSize() const;
    // Sets the size in canvas units, keeping the anchors.
    void SetSize(Vec2 size);
    // The rectangle on screen, in pixels. The object's local scale (x, y) scales it about its pivot.
    ScreenRect screenRect() const;
};

class Canvas : public Component {
public:
    // Scene data.
    Vec2 referenceResolution{1080, 1920};
    // With scaling on, 0 fits the reference width to the screen, 1 the height, and values between
    // blend the two (in log space, so halving one and doubling the other balance out).
    bool scaleWithScreenSize = true;
    float matchWidthOrHeight = 0.5f;
    // Canvases with a higher order draw over (and take touches before) lower ones.
    int32_t sortingOrder = 0;

    // Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The canvas rectangle in canvas units (the screen divided by the scale factor).
    Vec2 canvasSize() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    bool registered_ = false;
};

// How a point of an object's rectangle maps to the screen: screen = origin + scale * local, where local
// is measured from the object's pivot; localMin and localSize are its rectangle in those units.
struct RectFrame {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Vec2 localMin{0, 0};
    Vec2 localSize{0, 0};
    ScreenRect Screen() const;
};

// The frame of an object inside its canvas (the nearest Canvas among it and its ancestors; with none the
// screen itself at scale 1).
RectFrame FrameOf(const GameObject& object);
// The two steps of FrameOf, for walks down a tree: a canvas's own frame (nullptr: the screen), and a
// child's frame from its parent's.
RectFrame CanvasFrame(World& world, const Canvas* canvas);
RectFrame ChildFrame(const RectFrame& parent, const GameObject& child);
// The nearest canvas among the object and its ancestors.
Canvas* CanvasOf(const GameObject& object);

}  // namespace engine
