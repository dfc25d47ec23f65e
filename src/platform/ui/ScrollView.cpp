// Scroll view dragging.
#include "platform/ui/ScrollView.h"

#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(ScrollView) {
    GOBBLE_FIELD(content);
    GOBBLE_FIELD(horizontal);
    GOBBLE_FIELD(vertical);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    // The drag is in screen pixels; the content moves in its parent's units.
    const Transform* parent = c->transform().parent();
    const Vec2 scale = parent ? FrameOf(parent->gameObject()).scale : Vec2(1);
    Vec2 delta = e.delta / glm::max(glm::abs(scale), Vec2(1e-6f));
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    c->anchoredPosition += delta;
}

}  // namespace engine
