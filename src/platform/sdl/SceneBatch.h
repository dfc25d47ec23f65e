// The CPU half of the 3D pass: what the renderer hands the driver for one RenderView. Software GL
// (llvmpipe) and phone drivers pay per draw call and per vertex, so every visible primitive is written,
// already in world space and shaded per vertex (one directional light, ambient, emission, fog), into a
// few vertex streams: opaque objects near to far, outline hulls, transparent objects far to near,
// particle sprites. Objects outside the view are left out, triangles facing away from the eye too, and
// round shapes far from the camera take coarser meshes. No GL here, so a benchmark can time our share of
// a frame on its own.
#pragma once

#include <array>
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
    void AppendParticles(const RenderView& view);

    std::array<MeshData, kMeshSlots> meshes_{};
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
    std::vector<uint32_t> remap_;
};

}  // namespace engine
