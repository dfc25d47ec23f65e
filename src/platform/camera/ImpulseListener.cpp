/*
 * Registers the listener's gain as a field with the reflection system.
 */
#include "platform/camera/ImpulseListener.h"

#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(ImpulseListener) {
    GOBBLE_FIELD(gain);
}

}  // namespace engine
