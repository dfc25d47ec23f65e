#include "player/RunScreens.h"

#include "platform/scene/Reflection.h"

// Registered so that scene data's errors name it: a reference to the screens that finds none says so.
GOBBLE_REGISTER_BASE(RunScreens) {}
