// The SDK test scenes on a desktop: the channel SDK is played by the desktop loopback, so every request
// the panels make travels the real wire and its answer comes back through the real receiver.
#pragma once

#include "platform/core/World.h"

class LoopbackChannel : public engine::Component {
public:
    // Also on a phone nothing changes: the real channel SDK answers there.
    void Awake() override;

    struct Shared {
        bool installed = false;
    };
};
