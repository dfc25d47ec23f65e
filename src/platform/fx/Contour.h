// A thin dark line around an object and its children, always on: it keeps a character's silhouette (and
// so its size) readable against the bright track from the running camera. The outline highlight, when it
// shows, is drawn instead.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Contour : public Component {
public:
    Color color{0.12f, 0.12f, 0.18f, 1};
    // The line's width in pixels on screen.
    float pixels = 2;
};

}  // namespace engine
