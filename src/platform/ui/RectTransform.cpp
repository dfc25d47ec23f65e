// Rectangle layout from anchors, pivots and sizes, and the canvas scale for the screen size.
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Reflection.h"
#include "platform/ui/UISystem.h"

namespace engine {

GOBBLE_REGISTER(RectTransform) {
    GOBBLE_FIELD(anchorMin);
    GOBBLE_FIELD(anchorMax);
    GOBBLE_FIELD(pivot);
    GOBBLE_FIELD(anchoredPosition);
    GOBBLE_FIELD(sizeDelta);
}

GOBBLE_REGISTER(Canvas) {
    GOBBLE_FIELD(referenceResolution);
    GOBBLE_FIELD(scaleWithScreenSize);
    GOBBLE_FIELD(matchWidthOrHeight);
    GOBBLE_FIELD(sortingOrder);
}

RectFrame CanvasFrame(World& world, const Canvas* canvas) {
    RectFrame f;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    f.scale = Vec2(scale);
    f.localSize = canvas ? canvas->canvasSize() : UISystem::Of(world).screenSize();
    return f;
}

// Turns anchors, pivot and size into a frame whose local origin is the pivot. For a parent at
// origin 0, scale 1, localMin 0 and size 800x600, a child with anchors and pivot at 0.5, sizeDelta
// 200x100 and anchoredPosition (0, 50) gets origin (400, 350) and localMin (-100, -50), so it
// covers x 300 to 500 and y 300 to 400.
RectFrame ChildFrame(const RectFrame& parent, const GameObject& object) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // Such an object passes its parent's frame on as it is; its own position and scale have no
    // effect on the layout of its children.
    if (!rt) return parent;
    const Vec2 anchorMin = parent.localMin + rt->anchorMin * parent.localSize;
    const Vec2 anchorMax = parent.localMin + rt->anchorMax * parent.localSize;
    const Vec2 size = (anchorMax - anchorMin) + rt->sizeDelta;
    const Vec2 pivotAt = anchorMin + (anchorMax - anchorMin) * rt->pivot + rt->anchoredPosition;
    const Vec3 s = object.transform().localScale();
    RectFrame f;
    f.origin = parent.origin + parent.scale * pivotAt;
    f.scale = parent.scale * Vec2(s.x, s.y);
    f.localMin = -rt->pivot * size;
    f.localSize = size;
    return f;
}

ScreenRect RectFrame::Screen() const {
    const Vec2 a = origin + scale * localMin;
    const Vec2 b = origin + scale * (localMin + localSize);
    // A negative scale swaps the two corners, so they are sorted to keep min below max.
    return {glm::min(a, b), glm::max(a, b)};
}

Canvas* CanvasOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

RectFrame FrameOf(const GameObject& object) {
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // The canvas object is not added to the chain: its frame comes from CanvasFrame, and a
        // RectTransform on it is ignored.
        if ((canvas = t->gameObject().GetComponent<Canvas>())) break;
        chain.push_back(&t->gameObject());
    }
    RectFrame f = CanvasFrame(object.world(), canvas);
    // The chain was gathered from the object upwards, but each frame depends on its parent's, so
    // it is walked from the outermost down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = ChildFrame(f, **it);
    return f;
}

Vec2 RectTransform::rectSize() const {
    return FrameOf(gameObject()).localSize;
}

void RectTransform::SetSize(Vec2 size) {
    const Transform* parent = transform().parent();
    const Vec2 parentSize =
        parent ? FrameOf(parent->gameObject()).localSize : UISystem::Of(world()).screenSize();
    // Solves ChildFrame's size formula for sizeDelta. With anchors 0 and 1 in a parent 800 wide, a
    // width of 600 stores -200. The anchors stay, so the rectangle still stretches when the parent
    // is resized later.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

ScreenRect RectTransform::screenRect() const {
    return FrameOf(gameObject()).Screen();
}

float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const Vec2 screen = UISystem::Of(world()).screenSize();
    if (screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite ratios cancel: at twice the reference width, half its
    // height and match 0.5, the logs 1 and -1 give scale 1, where a plain average would give 1.25.
    // Match 0 follows the width alone, 1 the height alone.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::canvasSize() const {
    return UISystem::Of(world()).screenSize() / scaleFactor();
}

void Canvas::OnEnable() {
    UISystem::Of(world()).Add(*this);
}

void Canvas::OnDisable() {
    // The lookup may find no UI system, and then there is nothing to leave.
    if (auto* s = world().GetSystem<UISystem>()) s->Remove(*this);
}

}  // namespace engine
