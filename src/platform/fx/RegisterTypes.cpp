// The fx folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

namespace engine {

GOBBLE_MODULE_TYPES(fx, BlobShadow, Contour, FadeAway, Light, MeshRenderer, ParticleSystem,
                    SceneRenderSettings)

}  // namespace engine
