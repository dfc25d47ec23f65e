// The CPU half of the 3D pass: what the renderer hands the driver for one RenderView. Software GL
// (llvmpipe) and phone drivers pay per draw call and per vertex, so every visible primitive is written,
// already in world space and shaded per vertex (one directional light, ambient, emission, fog), into a
// few vertex streams: opaque objects near to far, outline hulls, transparent objects far to near,
// particle sprites. Objects outside the view are left out, triangles facing away from the eye too, and
// round shapes far from the camera take coarser meshes. No GL here, so a benchmark can time our share of
// a frame on its own.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sdl/Primitives.h"
#include "platform/sdl/RenderView.h"

namespace engine {

class SceneBatch {
public:
    struct Vertex {
        float position[3];
        uint8_t color[4];
    };
    struct SpriteVertex {
        float position[3];
        float corner[2];
        uint8_t color[4];
    };
    template <class V>
    struct Stream {
        std::vector<V> vertices;
        std::vector<uint32_t> indices;
        void Clear() {
            vertices.clear();
            indices.clear();
        }
    };

    SceneBatch();

    // Fills the streams for `view` drawn into `width` x `height` pixels.
    void Build(const RenderView& view, int width, int height);

    Stream<Vertex> opaque, outline, transparent;
    Stream<SpriteVertex> sprites;
    // The camera's view and projection of the last Build.
    glm::mat4 viewProj{1.0f};
    // Instances left out by the last Build because they were outside the view.
    int culled = 0;

private:
    // What shading a vertex needs from the view.
    struct Shading {
        Vec3 towardLight{0, 1, 0};
        Vec3 light{0, 0, 0};  // colour times intensity; black when the light is off
        Vec3 ambient{0, 0, 0};
        Vec3 eye{0, 0, 0};
        FogKind fog = FogKind::Off;
        Vec3 fogColor{0, 0, 0};
        float fogDensity = 0, fogStart = 0, fogEnd = 0;
        float fogPerMetre = 1;  // linear fog: 1 / (fogEnd - fogStart)
        float FogAmount(float distance) const;
    };
    static constexpr size_t kMeshSlots = static_cast<size_t>(kPrimitiveMeshCount * kMeshDetailLevels);
    static size_t Slot(PrimitiveMesh shape, int detail) {
        return static_cast<size_t>(static_cast<int>(shape) * kMeshDetailLevels + detail);
    }
    // Level of detail for an instance whose bounding sphere covers `pixels` of radius on screen.
    static int DetailFor(PrimitiveMesh shape, float pixels);
    // Appends an instance in world space, shaded. `pushOut` > 0 makes the outline hull: the surface moved
    // out along its normals, in the unlit colour `flat`.
    void Append(Stream<Vertex>& stream, const RenderInstance& inst, int detail, float pushOut, const Color& flat);
    // The same for the hulls and for flattened shapes, deciding what faces the eye on world positions.
    void AppendInWorld(Stream<Vertex>& stream, const RenderInstance& inst, const MeshData& mesh, float pushOut,
                       const Color& flat);
    void AppendParticles(const RenderView& view);

    std::array<MeshData, kMeshSlots> meshes_{};
    // Per mesh, each triangle's plane in the shape's own space: its normal (not of unit length) and the
    // normal's dot product with its first corner.
    std::array<std::vector<glm::vec4>, kMeshSlots> faces_{};
    std::array<std::vector<float>, kMeshSlots> faceLengths_{};  // the normals' squared lengths
    // Visible instances this frame, with their level of detail and distance along the view.
    struct Visible {
        const RenderInstance* inst;
        int detail;
        float depth;
    };
    std::vector<Visible> visible_;
    std::vector<std::pair<float, size_t>> farToNear_;
    Shading shading_;
    // Scratch space for one instance being appended.
    struct WorldVertex {
        Vec3 position;
        Vec3 normal;
    };
    std::vector<WorldVertex> world_;
    // The triangles drawn number the mesh vertices they use in the order they come: `remap_` gives a
    // vertex its number in the stream (counted from `first`), `used_` lists them in that order.
    std::vector<uint32_t> remap_;
    std::vector<uint32_t> used_;
    void StartNumbering(const MeshData& mesh) {
        remap_.assign(mesh.vertices.size(), UINT32_MAX);
        used_.clear();
    }
    uint32_t Number(uint32_t vertex, uint32_t first) {
        if (remap_[vertex] == UINT32_MAX) {
            remap_[vertex] = first + static_cast<uint32_t>(used_.size());
            used_.push_back(vertex);
        }
        return remap_[vertex];
    }
};

// Inline: it runs for every vertex.
inline float SceneBatch::Shading::FogAmount(float distance) const {
    switch (fog) {
        case FogKind::Off:
            return 0;
        case FogKind::Linear:
            return std::clamp((distance - fogStart) * fogPerMetre, 0.0f, 1.0f);
        case FogKind::Exponential:
            return 1 - std::exp(-fogDensity * distance);
        case FogKind::ExponentialSquared: {
            float d = fogDensity * distance;
            return 1 - std::exp(-d * d);
        }
    }
    return 0;
}

}  // namespace engine
