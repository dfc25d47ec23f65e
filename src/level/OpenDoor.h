// A colour gate: a player whose door colour differs from the gate's dies on it.
#pragma once

#include <string>

#include "platform/core/World.h"

namespace engine {
class Collider;
}

class OpenDoor : public engine::Component {
public:
    // The colour name that passes.
    std::string ThisStringName;

    void OnTriggerEnter(engine::Collider& other) override;
};
