// Triangle meshes of the primitive shapes the scene model names, at their unit sizes: a box of side 1, a
// sphere of diameter 1, a capsule, a cylinder and a cone (point up) of height 2 and diameter 1 standing on
// y, a 10 x 10 plane facing +y, a torus lying in xz of outer diameter 1 and tube thickness 0.25, a box of
// side 1 with rounded edges, and the renderer's own disc (diameter 1, facing +y, fading to its rim). Every
// triangle is counter-clockwise as seen from outside in the game's left-handed frame, which is what the
// renderer culls by.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Cone, Torus, RoundedBox, Disc };
inline constexpr int kPrimitiveMeshCount = 9;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    // Scales the instance's opacity at this vertex: the disc's rim is 0, so a shadow blob has a soft edge.
    float opacity = 1;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// Round shapes come in levels of detail: 0 the finest, for shapes near the camera; box and plane have one.
inline constexpr int kMeshDetailLevels = 3;
bool HasDetailLevels(PrimitiveMesh shape);
// The radius of the sphere around the origin that holds the unit-size shape.
float BoundingRadius(PrimitiveMesh shape);

MeshData MakePrimitive(PrimitiveMesh shape, int detail = 0);

}  // namespace engine
