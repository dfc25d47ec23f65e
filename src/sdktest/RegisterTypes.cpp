// The sdktest folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

GOBBLE_MODULE_TYPES(sdktest, AdsPanel, CanvasManager, LoginPanel, LoopbackChannel, MainPanel, OtherPanel)
