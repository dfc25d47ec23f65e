#include "platform/camera/Outline.h"

#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(Outline) {
    type.Field("color", &Outline::color).Field("width", &Outline::width);
}

}  // namespace engine
