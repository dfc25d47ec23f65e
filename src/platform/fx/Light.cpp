/*
 * Registers the light's fields for reflection, with a lower bound of zero on intensity, range and
 * spot angle.
 */
#include "platform/fx/Light.h"
#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(Light) {
    GOBBLE_FIELD(lightType);
    GOBBLE_FIELD(intensity).Range(0, FLT_MAX);
    GOBBLE_FIELD(color);
    GOBBLE_FIELD(range).Range(0, FLT_MAX);
    GOBBLE_FIELD(spotAngle).Range(0, 180);
}

}  // namespace engine
