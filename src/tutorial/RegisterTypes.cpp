// The tutorial folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

GOBBLE_MODULE_TYPES(tutorial, PopUpScript, Tutorials, tutorialText)
