// A fire that the player puts out: it burns from the start, and the player passing through makes it
// harmless for the rest of the level.
#pragma once

#include "level/FireFlames.h"

class FireDespencer : public FireFlames {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    // Leaves the collider as it is: stops the flames only.
    void FireOff();

protected:
    void SetUp() override;
};
