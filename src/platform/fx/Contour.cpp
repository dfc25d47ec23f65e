/*
 * Registers the outline's colour and width as fields for reflection.
 */
#include "platform/fx/Contour.h"

#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(Contour) {
    GOBBLE_FIELD(color);
    GOBBLE_FIELD(pixels);
}

}  // namespace engine
