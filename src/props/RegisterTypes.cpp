// The props folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

GOBBLE_MODULE_TYPES(props, CoinFountain, ColliderFollower, Destructable, DragonFire, LEDNode, MeshCombiner,
                    PlaneRotation, Pool, RandomTorque, RunnerCue, SphereHover, StepRotator,
                    SwitchMoveCorridor1, SwitchMoveCorridor2, ZigZagBoxCollider, rotate)
