#include "platform/fx/Light.h"
#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(Light) {
    GOBBLE_FIELD(lightType);
    GOBBLE_FIELD(intensity);
    GOBBLE_FIELD(color);
    GOBBLE_FIELD(range);
    GOBBLE_FIELD(spotAngle);
}

}  // namespace engine
