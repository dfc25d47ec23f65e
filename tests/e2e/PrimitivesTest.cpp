// The primitive meshes face outward: every triangle runs counter-clockwise seen from outside, which the
// renderer culls by, and its normals point away from the shape.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/Primitives.h"

using namespace engine;

namespace {

const PrimitiveMesh kAllShapes[] = {
    PrimitiveMesh::Box,      PrimitiveMesh::Sphere,     PrimitiveMesh::Capsule,
    PrimitiveMesh::Cylinder, PrimitiveMesh::Plane,      PrimitiveMesh::Cone,
    PrimitiveMesh::Torus,    PrimitiveMesh::RoundedBox, PrimitiveMesh::Disc};

// The point a surface point's normal must lead away from: the middle of the shape, or for the torus the
// middle of its tube.
Vec3 CoreOf(PrimitiveMesh shape, Vec3 p) {
    if (shape != PrimitiveMesh::Torus) return Vec3(0);
    Vec3 flat(p.x, 0, p.z);
    return glm::length(flat) > 0 ? glm::normalize(flat) * 0.375f : Vec3(0);
}

TEST(Primitives, EveryTriangleIsCounterClockwiseFromOutsideAtEveryLevelOfDetail) {
    for (PrimitiveMesh shape : kAllShapes) {
        for (int detail = 0; detail < kMeshDetailLevels; ++detail) {
            SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)) + " detail " +
                         std::to_string(detail));
            MeshData m = MakePrimitive(shape, detail);
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            int checked = 0;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size());
                const MeshVertex& a = m.vertices[m.indices[i]];
                const MeshVertex& b = m.vertices[m.indices[i + 1]];
                const MeshVertex& c = m.vertices[m.indices[i + 2]];
                Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
                // Pole triangles of the round shapes have no area.
                if (glm::length(cross) < 1e-7f) continue;
                Vec3 normal = glm::normalize(a.normal + b.normal + c.normal);
                Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
                // In the left-handed frame the component-wise cross product of a counter-clockwise
                // triangle points into the shape.
                EXPECT_LT(glm::dot(cross, normal), 0) << "triangle " << i / 3;
                if (shape != PrimitiveMesh::Plane && shape != PrimitiveMesh::Disc) {
                    EXPECT_GT(glm::dot(normal, centroid - CoreOf(shape, centroid)), 0)
                        << "triangle " << i / 3;
                }
                EXPECT_NEAR(glm::length(a.normal), 1, 1e-4);
                ++checked;
            }
            EXPECT_GT(checked, 0);
        }
    }
}

TEST(Primitives, ShapesHaveTheirUnitSizes) {
    struct Case {
        PrimitiveMesh shape;
        Vec3 extent;  // half-size on each axis
    };
    for (const Case& c :
         {Case{PrimitiveMesh::Box, {0.5f, 0.5f, 0.5f}}, Case{PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}},
          Case{PrimitiveMesh::Capsule, {0.5f, 1, 0.5f}}, Case{PrimitiveMesh::Cylinder, {0.5f, 1, 0.5f}},
          Case{PrimitiveMesh::Plane, {5, 0, 5}}, Case{PrimitiveMesh::Cone, {0.5f, 1, 0.5f}},
          Case{PrimitiveMesh::Torus, {0.5f, 0.125f, 0.5f}},
          Case{PrimitiveMesh::RoundedBox, {0.5f, 0.5f, 0.5f}}, Case{PrimitiveMesh::Disc, {0.5f, 0, 0.5f}}}) {
        MeshData m = MakePrimitive(c.shape);
        Vec3 hi(-1e9f), lo(1e9f);
        float farthest = 0;
        for (const MeshVertex& v : m.vertices) {
            hi = glm::max(hi, v.position);
            lo = glm::min(lo, v.position);
            farthest = std::max(farthest, glm::length(v.position));
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hi[axis], c.extent[axis], 1e-4)
                << "shape " << static_cast<int>(c.shape) << " axis " << axis;
            EXPECT_NEAR(lo[axis], -c.extent[axis], 1e-4)
                << "shape " << static_cast<int>(c.shape) << " axis " << axis;
        }
        // The renderer culls by this sphere: nothing of the shape may stick out of it.
        EXPECT_LE(farthest, BoundingRadius(c.shape) + 1e-3f) << "shape " << static_cast<int>(c.shape);
    }
}

// A shadow blob is dark in the middle and gone at its rim, so it never shows a hard edge on the ground.
TEST(Primitives, TheDiscFadesFromItsMiddleToNothingAtItsRim) {
    MeshData m = MakePrimitive(PrimitiveMesh::Disc);
    for (const MeshVertex& v : m.vertices) {
        const float r = glm::length(v.position);
        if (r < 1e-4f) {
            EXPECT_EQ(v.opacity, 1);
        }
        if (r > 0.499f) {
            EXPECT_EQ(v.opacity, 0);
        }
        EXPECT_GE(v.opacity, 1 - 2 * r - 1e-4f) << "at radius " << r;
    }
}

}  // namespace
