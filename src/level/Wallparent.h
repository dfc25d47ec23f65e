// A breakable wall: it lays out its intact wall when first enabled and lays the broken pieces beside it
// when hit. Whoever hit it removes the intact wall.
#pragma once

#include "platform/core/World.h"
#include "platform/scene/Resources.h"

class Wallparent : public engine::Component {
public:
    // The loose pieces of the broken wall.
    engine::Prefab destructableBricks;
    // The intact wall; its collider object carries the tag "wall".
    engine::Prefab Breakablewall;
    bool breaked = false;

    void OnEnable() override;
    // Every call lays down another set of pieces.
    void BreakWall();

private:
    void SpawnHere(const engine::Prefab& wall);
    bool firstEnabled_ = false;
};
