// The outline highlight drawn around an object (the fully grown runner). Switching the component on or
// off shows or hides it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Outline : public Component {
public:
    Color color{1, 1, 1, 1};
    // The highlight's width in pixels on screen, the same at every distance (as the contour's line).
    float width = 4;
    // Whether the highlight shows now: the component is on and its object is active.
    bool visible() const { return isActiveAndEnabled(); }
};

}  // namespace engine
