// The renderer's CPU half: for shapes under every kind of transform (turned, scaled alike or not,
// mirrored, flattened), the vertex streams hold exactly the triangles that face the eye, at their world
// positions and lit as the light falls on their world normals: the same as working every vertex out in
// world space, which is what this test does by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/Primitives.h"
#include "platform/sdl/SceneBatch.h"

namespace {

using engine::PrimitiveMesh;
using engine::RenderInstance;
using engine::RenderView;
using engine::SceneBatch;
using engine::Vec3;

struct Corner {
    Vec3 position;
    int r, g, b;
};

// What a shape under `model` should give, worked out vertex by vertex in world space: its triangles that
// face `eye` (counter-clockwise seen from outside, read the other way round under a mirror), each corner
// at its world position and lit by the view's light on its world normal. No fog.
std::vector<std::array<Corner, 3>> Expected(PrimitiveMesh shape, const glm::mat4& model, const RenderView& view,
                                            const engine::Color& color) {
    const engine::MeshData mesh = engine::MakePrimitive(shape, 0);
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(model));
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const Vec3 toward = -glm::normalize(view.lightDirection);
    auto corner = [&](uint32_t i) {
        const Vec3 p(model * glm::vec4(mesh.vertices[i].position, 1));
        // A flattened shape has no normals to speak of: it is lit as if it faced up.
        const Vec3 turned = normals * mesh.vertices[i].normal;
        const float len = glm::length(turned);
        const Vec3 n = len > 0 && std::isfinite(len) ? turned / len : Vec3(0, 1, 0);
        const float lit = std::max(glm::dot(n, toward), 0.0f) * view.lightIntensity;
        auto channel = [&](float albedo, float ambient, float light) {
            return static_cast<int>(std::clamp(albedo * (ambient + light * lit), 0.0f, 1.0f) * 255 + 0.5f);
        };
        return Corner{p, channel(color.r, view.ambient.r, view.lightColor.r),
                      channel(color.g, view.ambient.g, view.lightColor.g),
                      channel(color.b, view.ambient.b, view.lightColor.b)};
    };
    std::vector<std::array<Corner, 3>> out;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (mirrored) std::swap(b, c);
        const Corner ca = corner(a), cb = corner(b), cc = corner(c);
        const Vec3 edgeCross = glm::cross(cb.position - ca.position, cc.position - ca.position);
        const float facing = glm::dot(edgeCross, ca.position - view.cameraPosition);
        // A triangle of no area (the round shapes close their poles with some) covers no pixel.
        if (glm::length(edgeCross) < 1e-6f) continue;
        // Clearly facing the eye (well away from edge-on, where either answer is right).
        const float sine = facing / (glm::length(edgeCross) * glm::length(ca.position - view.cameraPosition) + 1e-20f);
        if (sine > 1e-2f) out.push_back({ca, cb, cc});
    }
    return out;
}

TEST(SceneBatch, DrawsTheFacingTrianglesAtTheirWorldPlacesLitAsInWorldSpace) {
    struct Case {
        const char* what;
        PrimitiveMesh shape;
        glm::mat4 model;
    };
    const glm::mat4 I(1.0f);
    const glm::mat4 turned = glm::rotate(I, 0.7f, glm::normalize(Vec3(0.3f, 1, 0.2f)));
    const Case cases[] = {
        {"a box as it is", PrimitiveMesh::Box, glm::translate(I, Vec3(0.5f, 0, 4))},
        {"a sphere turned and scaled alike", PrimitiveMesh::Sphere,
         glm::translate(I, Vec3(-1, 0.5f, 5)) * turned * glm::scale(I, Vec3(1.5f))},
        {"a capsule turned and stretched", PrimitiveMesh::Capsule,
         glm::translate(I, Vec3(1, -0.5f, 6)) * turned * glm::scale(I, Vec3(0.5f, 2.0f, 1.2f))},
        {"a mirrored rounded box", PrimitiveMesh::RoundedBox,
         glm::translate(I, Vec3(0, 0, 3)) * turned * glm::scale(I, Vec3(-1, 0.8f, 1))},
        {"a mirrored cone scaled alike", PrimitiveMesh::Cone,
         glm::translate(I, Vec3(0, 1, 7)) * glm::scale(I, Vec3(-0.7f, 0.7f, 0.7f))},
        {"a plane flattened to nothing across", PrimitiveMesh::Plane,
         glm::translate(I, Vec3(0, -1, 8)) * glm::scale(I, Vec3(0.2f, 0, 0.3f))},
        {"a torus turned and scaled alike", PrimitiveMesh::Torus,
         glm::translate(I, Vec3(0, 0, 8)) * turned * glm::scale(I, Vec3(1.5f))},
    };
    for (const Case& c : cases) {
        RenderView view;
        view.cameraPosition = Vec3(0.3f, 1.2f, -2);
        view.lightDirection = Vec3(0.3f, -0.8f, 0.5f);
        view.lightIntensity = 0.9f;
        view.fog = engine::FogKind::Off;
        RenderInstance inst;
        inst.shape = c.shape;
        inst.model = c.model;
        inst.color = engine::Color{0.8f, 0.5f, 0.3f, 1};
        inst.emission = engine::Color{0, 0, 0, 1};
        view.instances.push_back(inst);
        SceneBatch batch;
        batch.Build(view, 540, 960);
        ASSERT_EQ(batch.culled, 0) << c.what;
        // Each shape is near enough for its finest mesh, which the expectation uses.
        const auto expected = Expected(c.shape, c.model, view, inst.color);
        const auto& got = batch.opaque;
        ASSERT_EQ(got.indices.size() % 3, 0u) << c.what;
        std::vector<std::array<Corner, 3>> drawn;
        for (size_t t = 0; t + 2 < got.indices.size(); t += 3) {
            std::array<Corner, 3> tri;
            for (int k = 0; k < 3; ++k) {
                const SceneBatch::Vertex& v = got.vertices[got.indices[t + static_cast<size_t>(k)]];
                tri[static_cast<size_t>(k)] = {Vec3(v.position[0], v.position[1], v.position[2]), v.color[0],
                                               v.color[1], v.color[2]};
            }
            drawn.push_back(tri);
        }
        // Every triangle that clearly faces the eye is drawn, in the same winding, lit the same.
        for (const auto& want : expected) {
            auto same = [&](const std::array<Corner, 3>& tri) {
                for (int k = 0; k < 3; ++k) {
                    if (glm::length(tri[static_cast<size_t>(k)].position - want[static_cast<size_t>(k)].position) > 1e-4f)
                        return false;
                }
                return true;
            };
            auto it = std::find_if(drawn.begin(), drawn.end(), same);
            ASSERT_NE(it, drawn.end()) << c.what << ": a facing triangle is missing";
            for (int k = 0; k < 3; ++k) {
                const Corner& g = (*it)[static_cast<size_t>(k)];
                const Corner& w = want[static_cast<size_t>(k)];
                EXPECT_NEAR(g.r, w.r, 1) << c.what;
                EXPECT_NEAR(g.g, w.g, 1) << c.what;
                EXPECT_NEAR(g.b, w.b, 1) << c.what;
            }
        }
        // And nothing that faces away: at most the edge-on ones beside them.
        EXPECT_GE(drawn.size(), expected.size()) << c.what;
        const engine::MeshData mesh = engine::MakePrimitive(c.shape, 0);
        if (c.shape != PrimitiveMesh::Plane) {
            EXPECT_LT(drawn.size(), mesh.indices.size() / 3) << c.what << ": back faces drawn too";
        }
        EXPECT_LE(drawn.size(), expected.size() + expected.size() / 10 + 2) << c.what;
    }
}

}  // namespace
