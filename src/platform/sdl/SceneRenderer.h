// Draws a RenderView with OpenGL: the scene batch (SceneBatch.h) writes the frame's few vertex streams,
// and this uploads them and sends each out in one draw.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/sdl/Gl.h"
#include "platform/sdl/RenderView.h"
#include "platform/sdl/SceneBatch.h"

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
    int culledLastFrame() const { return batch_.culled; }
    int trianglesLastFrame() const { return triangles_; }

private:
    // A vertex stream with its own buffers, refilled once a frame.
    struct Stream {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizeiptr vboCapacity = 0, eboCapacity = 0;
    };
    template <class V>
    void Upload(Stream& stream, const SceneBatch::Stream<V>& batch);

    GLuint meshProgram_ = 0;
    GLuint particleProgram_ = 0;
    enum { kOpaque, kOutline, kTransparent, kSprites, kStreamCount };
    std::array<Stream, kStreamCount> streams_{};
    SceneBatch batch_;
    int drawCalls_ = 0;
    int triangles_ = 0;
};

}  // namespace engine
