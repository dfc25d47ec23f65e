// A fire that the player lights: it starts out, and the player passing through arms it for the rest of
// the level.
#pragma once

#include "level/FireFlames.h"

class FireDespencer_ON : public FireFlames {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    // Leaves the collider as it is: starts the flames only.
    void FireON();

protected:
    void SetUp() override;
};
