// An object that shatters when tapped: its broken version takes its place.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/scene/Resources.h"

class Destructable : public engine::Component {
public:
    engine::Prefab destructableBricks;

    // Taps this frame that land on one of this object's colliders shatter it.
    void Update() override;
    void Shatter();

private:
    bool shattered = false;
};
