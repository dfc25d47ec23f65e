// The ui folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

namespace engine {

GOBBLE_MODULE_TYPES(ui, Button, PointerTrigger, Graphic, Selectable, Image, InputField, RectTransform, Canvas,
                    ScrollView, Slider, Text)

}  // namespace engine
