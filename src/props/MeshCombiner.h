// Merges, when it starts, the enabled meshes of its object and everything under it into one mesh per
// material, and switches the renderers it merged off. With one material the merged mesh goes on its own
// object; with several, each goes on a new child object named "Combined mesh".
#pragma once

#include "platform/core/World.h"

class MeshCombiner : public engine::Component {
public:
    // Whether the merged meshes are to be drawn as triangle strips; our renderer draws every mesh as its
    // shapes' triangle lists whatever this says.
    bool generateTriangleStrips = true;

    void Start() override;
};
