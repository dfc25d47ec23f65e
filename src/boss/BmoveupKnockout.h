// What knocks the ragdoll boss out in a level that uses it. On its own (the ragdoll scene) every tap is a
// blow and the last one lets the ragdoll go limp and starts the launch. In the game the runner's fight
// does the blows: the fight screen starts the boss's attacks, and the boss bar running out knocks it out.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace engine {
class VirtualCamera;
}

class Bmoveup;
class CHealth;

class BmoveupKnockout : public engine::Component {
public:
    engine::Ref<Bmoveup> fighter;
    // Blows that knock the boss out.
    int32_t blows = 8;
    // Taps count only while set (the fight has started).
    bool armed = true;
    // The boss bar the runner's taps lower; when set, it decides the knock-out instead of the tap count,
    // and the runner is pointed at this fight when it is created.
    engine::Ref<CHealth> bar;
    // The screen shown while the runner fights; its showing arms the fight and starts the attacks.
    engine::Ref<engine::GameObject> fightScreen;
    // The camera that follows the flight, and how it follows: close beside and behind the boss in world
    // axes (a tumbling ragdoll's turns do not swing it round), catching up quickly.
    engine::Ref<engine::VirtualCamera> flightCamera;
    engine::Vec3 flightOffset{10, 7, -14};
    float flightDamping = 0.05f;

    int32_t landed() const { return landed_; }

    void Awake() override;
    void Update() override;
    void Knockout();

private:
    // The boss flinches from a blow and, a moment later, takes up its stance again.
    engine::Sequence Flinch();

    int32_t landed_ = 0;
};
