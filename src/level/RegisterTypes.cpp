// The level folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

GOBBLE_MODULE_TYPES(level, BarrelScript, BrickWall, CastleBreakParent, ColorChanger, ColorDoors, Crushers,
                    DancingColors, Destroywalls, FireDespencer, FireDespencer_ON, FireFlames, OpenDoor,
                    PushWalls, SwordSoldier, TestTrigger, TileColorChanger, Wallparent)
