// The demo scene's only behaviour: a timed sequence that logs a tick every `interval` seconds and drops a
// crate from a template on the third tick, so the headless app shows the engine doing real work.
#pragma once

#include <string>

#include "platform/core/Sequence.h"
#include "platform/core/World.h"
#include "platform/scene/Resources.h"

class DemoTicker : public engine::Component {
public:
    float interval = 0.5f;
    int32_t ticks = 4;
    std::string message = "tick";
    engine::Prefab crate;

    void Start() override;
    void SayHello();

private:
    engine::Sequence Tick();
};

// Logs when a crate copy has started, and where it stands.
class DemoCrate : public engine::Component {
public:
    void Start() override;
};
