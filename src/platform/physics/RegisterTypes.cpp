// The physics folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

namespace engine {

GOBBLE_MODULE_TYPES(physics, CharacterController, Collider, BoxCollider, SphereCollider, CapsuleCollider,
                    Joint, RigidBody)

}  // namespace engine
