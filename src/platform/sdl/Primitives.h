// Triangle meshes of the primitive shapes the scene model names (box, sphere, capsule, cylinder, plane),
// at their unit sizes: a box of side 1, a sphere of diameter 1, a capsule and a cylinder of height 2 and
// diameter 1 standing on y, a 10 x 10 plane facing +y. Every triangle is counter-clockwise as seen from
// outside in the game's left-handed frame, which is what the renderer culls by.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int kPrimitiveMeshCount = 5;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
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
