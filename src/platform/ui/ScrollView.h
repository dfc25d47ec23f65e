// A scroll view: dragging inside it moves its content along the axes it allows. (The game only holds one;
// there is no inertia or elastic edge.)
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class ScrollView : public PointerHandler {
public:
    // Scene data.
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;

    void OnDrag(const PointerEvent& e) override;
};

}  // namespace engine
