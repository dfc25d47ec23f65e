// The camera folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

namespace engine {

GOBBLE_MODULE_TYPES(camera, Camera, ImpulseListener, ImpulseSource, Outline, VirtualCamera)

}  // namespace engine
