// The two sound hooks of a dragon's fire, bound to animation or button events.
#pragma once

#include "platform/core/World.h"

class DragonFire : public engine::Component {
public:
    void StartEvent();
    void EditDescription();
};
