// The 3D pass of the desktop renderer (see SceneRenderer.h).
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/sdl/Shaders.h"

namespace engine {

// Draws a RenderView with OpenGL. Init builds the two programs and a vertex array per stream, and
// must succeed before Draw. Draw has the batch turn the view into vertex data, then uploads and
// draws the non-empty streams in a fixed order: opaque, outline, transparent, sprites. The opaque
// stream comes first because it fills the depth buffer that the blended streams test against but
// do not write.
glm::mat4 ViewMatrix(const RenderView& view) {
    glm::mat4 camera =
        glm::translate(glm::mat4(1.0f), view.cameraPosition) * glm::mat4_cast(view.cameraRotation);
    // The matrix above places the camera in the world, and its inverse brings the world to the
    // camera. An unrotated camera at (0, 0, -10) sees the origin at (0, 0, 10), in front of it.
    return glm::inverse(camera);
}

// `fieldOfView` is the vertical angle in degrees, and `aspect` is width over height and must not
// be zero. The NO variant yields depth from -1 to 1, which is OpenGL's default clip range.
glm::mat4 ProjectionMatrix(const RenderView& view, float aspect) {
    // The camera looks along its +z in the left-handed frame.
    return glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect, view.nearClip, view.farClip);
}

namespace {

void EnableAlphaBlend() {
    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    // Alpha has its own source factor of one so the target keeps its coverage: 0.5 over an opaque
    // pixel leaves 0.5 + 1 * 0.5 = 1, where the colour factors would leave 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// The GL context must still be current when this runs.
SceneRenderer::~SceneRenderer() {
    // A renderer that never initialised has nothing to free and may have no entry points.
    if (!meshProgram_) return;
    // After an Init that failed on the particle program the names here are still 0, which GL
    // ignores in a delete.
    for (Stream& s : streams_) {
        gl::DeleteVertexArrays(1, &s.vao);
        GLuint buffers[2] = {s.vbo, s.ebo};
        gl::DeleteBuffers(2, buffers);
    }
    gl::DeleteProgram(meshProgram_);
    if (particleProgram_) gl::DeleteProgram(particleProgram_);
}

// An empty string means success. If the second program fails, the first stays in `meshProgram_`
// for the destructor to free.
std::string SceneRenderer::Init() {
    std::string error;
    meshProgram_ = BuildProgram("mesh.vert", "mesh.frag", error);
    if (!meshProgram_) return error;
    particleProgram_ = BuildProgram("particle.vert", "particle.frag", error);
    if (!particleProgram_) return error;

    for (int k = 0; k < kStreamCount; ++k) {
        Stream& s = streams_[static_cast<size_t>(k)];
        gl::GenVertexArrays(1, &s.vao);
        gl::BindVertexArray(s.vao);
        gl::GenBuffers(1, &s.vbo);
        gl::GenBuffers(1, &s.ebo);
        gl::BindBuffer(GL_ARRAY_BUFFER, s.vbo);
        // The vertex array records this binding, so it must be made while `s.vao` is bound. The
        // vertex buffer is instead captured by each VertexAttribPointer call.
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
        auto attrib = [](GLuint index, GLint size, GLenum type, GLboolean norm, GLsizei stride,
                         size_t offset) {
            gl::EnableVertexAttribArray(index);
            gl::VertexAttribPointer(index, size, type, norm, stride, reinterpret_cast<void*>(offset));
        };
        // Sprite vertices also carry a corner, which moves their colour to location 2. Colour
        // bytes are normalised, so 255 reaches the shader as 1.0.
        if (k == kSprites) {
            attrib(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneBatch::SpriteVertex), offsetof(SceneBatch::SpriteVertex, position));
            attrib(1, 2, GL_FLOAT, GL_FALSE, sizeof(SceneBatch::SpriteVertex), offsetof(SceneBatch::SpriteVertex, corner));
            attrib(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SceneBatch::SpriteVertex), offsetof(SceneBatch::SpriteVertex, color));
        } else {
            attrib(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneBatch::Vertex), offsetof(SceneBatch::Vertex, position));
            attrib(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SceneBatch::Vertex), offsetof(SceneBatch::Vertex, color));
        }
    }
    gl::BindVertexArray(0);
    return {};
}

// Fills the stream's buffers and draws them with whatever program and state the caller has set.
// Draw calls it for non-empty batches only.
template <class V>
void SceneRenderer::Upload(Stream& s, const SceneBatch::Stream<V>& batch) {
    gl::BindVertexArray(s.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, s.vbo);
    auto vbytes = static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(V));
    if (vbytes > s.vboCapacity) {
        // Grows to at least double, so a slowly rising load seldom reallocates: from 1000 bytes, a
        // need of 1200 gives 2000 and a need of 2500 gives 2500.
        s.vboCapacity = std::max<GLsizeiptr>(vbytes, s.vboCapacity * 2);
        gl::BufferData(GL_ARRAY_BUFFER, s.vboCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, vbytes, batch.vertices.data());
    auto ibytes = static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint32_t));
    if (ibytes > s.eboCapacity) {
        s.eboCapacity = std::max<GLsizeiptr>(ibytes, s.eboCapacity * 2);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, s.eboCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, batch.indices.data());
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    triangles_ += static_cast<int>(batch.indices.size() / 3);
}

void SceneRenderer::Draw(const RenderView& view, int width, int height) {
    drawCalls_ = 0;
    triangles_ = 0;
    gl::Viewport(0, 0, width, height);
    gl::ClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
    // A clear obeys the depth mask, so with writes off the old depth values would survive it.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Runs before the size check, so the batch follows this view even when nothing can be drawn.
    batch_.Build(view, width, height);
    if (width <= 0 || height <= 0) return;

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::CullFace(GL_BACK);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
    gl::UseProgram(meshProgram_);
    gl::UniformMatrix4fv(gl::GetUniformLocation(meshProgram_, "u_viewProj"), 1, GL_FALSE,
                         glm::value_ptr(batch_.viewProj));
    if (!batch_.opaque.indices.empty()) Upload(streams_[kOpaque], batch_.opaque);

    // Outline hulls: the back faces of the pushed-out surface, so only a rim shows around the object.
    if (!batch_.outline.indices.empty()) {
        gl::CullFace(GL_FRONT);
        Upload(streams_[kOutline], batch_.outline);
        gl::CullFace(GL_BACK);
    }

    if (!batch_.transparent.indices.empty()) {
        EnableAlphaBlend();
        // Blended surfaces are tested against the opaque depth but leave none of their own, so one
        // cannot hide another that is drawn after it.
        gl::DepthMask(GL_FALSE);
        Upload(streams_[kTransparent], batch_.transparent);
        gl::DepthMask(GL_TRUE);
    }

    if (!batch_.sprites.indices.empty()) {
        GLuint pp = particleProgram_;
        gl::UseProgram(pp);
        gl::UniformMatrix4fv(gl::GetUniformLocation(pp, "u_viewProj"), 1, GL_FALSE,
                             glm::value_ptr(batch_.viewProj));
        // With culling off, a sprite shows whichever way its triangles wind.
        gl::Disable(GL_CULL_FACE);
        EnableAlphaBlend();
        gl::DepthMask(GL_FALSE);
        Upload(streams_[kSprites], batch_.sprites);
        gl::DepthMask(GL_TRUE);
    }
    // Unbound so that a later element buffer binding cannot change the last stream's vertex array.
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
}

}  // namespace engine
