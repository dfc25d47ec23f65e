// The fields every drawn widget and every interactable widget share, registered once for all of them.
#include "platform/ui/Graphic.h"

#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER_BASE(Graphic) {
    GOBBLE_FIELD(color);
    GOBBLE_FIELD(raycastTarget);
}

GOBBLE_REGISTER_BASE(Selectable) {
    GOBBLE_FIELD(interactable);
}

}  // namespace engine
