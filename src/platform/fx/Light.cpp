#include "platform/fx/Light.h"

namespace engine {

GOBBLE_REGISTER(Light) {
    type.Field("lightType", &Light::lightType)
        .Field("intensity", &Light::intensity)
        .Field("color", &Light::color)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}

}  // namespace engine
