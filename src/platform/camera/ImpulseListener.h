// Makes the camera on its object feel impulses: while that camera is shown, the shakes of nearby impulse
// sources move the rendered view (the camera's own placement is left alone).
#pragma once

#include "platform/core/Component.h"

namespace engine {

class ImpulseListener : public Component {
public:
    // How strongly impulses move this camera (0 ignores them).
    float gain = 1;
};

}  // namespace engine
