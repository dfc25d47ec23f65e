// Draws a RenderView with OpenGL. Software GL (llvmpipe) and phone drivers pay per draw call and per
// instance, so the renderer batches: every visible primitive is written, already in world space and
// shaded per vertex (one directional light, ambient, emission, fog), into one vertex stream, and the
// scene goes out in a handful of draws: opaque objects near to far, outline hulls, transparent objects far
// to near, particle sprites. Objects outside the view are left out, and round shapes far from the camera
// take coarser meshes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/Gl.h"
#include "platform/sdl/RenderView.h"

namespace engine {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current context with the GL entry points loaded. Returns the error text on failure.
    std::string Init();
    // Clears to the sky colour and draws the view into the bound framebuffer of `width` x `height`.
    void Draw(const RenderView& view, int width, int height);

    int drawCallsLastFrame() const { return drawCalls_; }
    // Instances left out last frame because they were outside the view.
    int culledLastFrame() const { return culled_; }
    int trianglesLastFrame() const { return triangles_; }

private:
    struct Vertex {
        float position[3];
        uint8_t color[4];
    };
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
    struct SpriteVertex {
        float position[3];
        float corner[2];
        uint8_t color[4];
    };
    // A vertex stream with its own buffers, refilled once a frame.
    struct Stream {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizeiptr vboCapacity = 0, eboCapacity = 0;
    };
    template <class V>
    struct Batch {
        std::vector<V> vertices;
        std::vector<uint32_t> indices;
        void Clear() {
            vertices.clear();
            indices.clear();
        }
    };

    static constexpr size_t kMeshSlots = static_cast<size_t>(kPrimitiveMeshCount * kMeshDetailLevels);
    static size_t Slot(PrimitiveMesh shape, int detail) {
        return static_cast<size_t>(static_cast<int>(shape) * kMeshDetailLevels + detail);
    }
    // Level of detail for an instance whose bounding sphere covers `pixels` of radius on screen.
    static int DetailFor(PrimitiveMesh shape, float pixels);
    // Appends an instance in world space, shaded. `pushOut` > 0 makes the outline hull: the surface moved
    // out along its normals, in the unlit colour `flat`.
    void Append(Batch<Vertex>& batch, const RenderInstance& inst, int detail, float pushOut,
                const Color& flat);
    template <class V>
    void Upload(Stream& stream, const Batch<V>& batch);

    GLuint meshProgram_ = 0;
    GLuint particleProgram_ = 0;
    std::array<MeshData, kMeshSlots> meshes_{};
    enum { kOpaque, kOutline, kTransparent, kSprites, kStreamCount };
    std::array<Stream, kStreamCount> streams_{};
    Batch<Vertex> opaque_, outline_, transparent_;
    Batch<SpriteVertex> sprites_;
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
    int drawCalls_ = 0;
    int culled_ = 0;
    int triangles_ = 0;
};

}  // namespace engine
