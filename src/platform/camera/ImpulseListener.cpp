#include "platform/camera/ImpulseListener.h"

#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(ImpulseListener) {
    type.Field("gain", &ImpulseListener::gain);
}

}  // namespace engine
