/*
 * Registers the outline's color and width as fields with the reflection system.
 */
#include "platform/camera/Outline.h"

#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(Outline) {
    GOBBLE_FIELD(color);
    GOBBLE_FIELD(width);
}

}  // namespace engine
