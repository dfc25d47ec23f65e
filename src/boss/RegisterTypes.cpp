// The boss folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

GOBBLE_MODULE_TYPES(boss, Bmoveup, BmoveupKnockout, BmoveupLevel, BossFighterBase, CHealth, CamFollow,
                    Enemy_Boss, GunFight, ShotTracer, PHealth, RageBar, ShootButton, tset)
