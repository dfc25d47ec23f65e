// What knocks the ragdoll boss out in a level that uses it: every tap during the fight is a blow, and the
// last one lets the ragdoll go limp and starts the launch.
#pragma once

#include <cstdint>

#include "platform/core/World.h"

class Bmoveup;

class BmoveupKnockout : public engine::Component {
public:
    engine::Ref<Bmoveup> fighter;
    // Blows that knock the boss out.
    int32_t blows = 8;
    // Taps count only while set (the fight has started).
    bool armed = true;

    int32_t landed() const { return landed_; }

    void Update() override;
    void Knockout();

private:
    int32_t landed_ = 0;
};
