// The CPU half of the 3D pass (see SceneBatch.h).
#include "platform/sdl/SceneBatch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

namespace {

// The square of the sine of the angle to edge-on below which a face is not drawn.
constexpr float kEdgeOn = 1e-6f;

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// True when `linear` only turns and scales alike on every axis (by `scale`, its first column's length):
// normals then keep their angles and need no measuring after the turn.
bool Similarity(const glm::mat3& linear, float scale) {
    const float tolerance = 1e-4f * scale * scale;
    return std::fabs(glm::dot(linear[1], linear[1]) - scale * scale) < tolerance &&
           std::fabs(glm::dot(linear[2], linear[2]) - scale * scale) < tolerance &&
           std::fabs(glm::dot(linear[0], linear[1])) < tolerance &&
           std::fabs(glm::dot(linear[0], linear[2])) < tolerance && std::fabs(glm::dot(linear[1], linear[2])) < tolerance;
}

}  // namespace

SceneBatch::SceneBatch() {
    for (size_t slot = 0; slot < kMeshSlots; ++slot) {
        auto shape = static_cast<PrimitiveMesh>(slot / kMeshDetailLevels);
        int detail = static_cast<int>(slot % kMeshDetailLevels);
        meshes_[slot] = MakePrimitive(shape, HasDetailLevels(shape) ? detail : 0);
        const MeshData& mesh = meshes_[slot];
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const Vec3& a = mesh.vertices[mesh.indices[t]].position;
            const Vec3& b = mesh.vertices[mesh.indices[t + 1]].position;
            const Vec3& c = mesh.vertices[mesh.indices[t + 2]].position;
            // Counter-clockwise seen from outside in the left-handed frame: the edges' cross product points
            // away from an eye that sees the front.
            Vec3 normal = glm::cross(b - a, c - a);
            // The round shapes close at their poles with triangles of no area; none of them is drawn.
            if (glm::dot(normal, normal) < 1e-12f) normal = Vec3(0);
            // The plane's offset beside it: an eye sees the front where dot(normal, eye) < offset.
            faces_[slot].push_back(glm::vec4(normal, glm::dot(normal, a)));
            faceLengths_[slot].push_back(glm::dot(normal, normal));
        }
    }
}

int SceneBatch::DetailFor(PrimitiveMesh shape, float pixels) {
    if (!HasDetailLevels(shape)) return 0;
    // Past these sizes the coarser rings show as facets on the silhouette.
    if (pixels > 48) return 0;
    if (pixels > 14) return 1;
    return 2;
}

void SceneBatch::Append(Stream<Vertex>& batch, const RenderInstance& inst, int detail, float pushOut,
                        const Color& flat) {
    const size_t slot = Slot(inst.shape, detail);
    const MeshData& mesh = meshes_[slot];
    const glm::mat4& m = inst.model;
    const glm::mat3 linear(m);
    const float det = glm::determinant(linear);
    // The hull's surface moves out in world units, and a flattened shape has no inverse: both are
    // decided on world positions.
    if (pushOut > 0 || !(std::fabs(det) > 1e-12f)) {
        AppendInWorld(batch, inst, mesh, pushOut, flat);
        return;
    }
    const glm::mat3 inverse = glm::inverse(linear);
    const glm::mat3 normals = glm::transpose(inverse);
    const Vec3 origin(m[3]);
    const Shading& s = shading_;
    // Which triangles face the eye is the same question in the shape's own space, whatever the transform
    // (a mirrored one flips the winding and the side together): one dot product a triangle, against the
    // face normals the mesh keeps, and only the vertices of the triangles drawn are transformed and lit.
    const Vec3 eye = inverse * (s.eye - origin);
    const std::vector<glm::vec4>& faces = faces_[slot];
    const std::vector<float>& lengths = faceLengths_[slot];
    const bool mirrored = det < 0;
    // Most shapes are only turned and scaled alike on every axis: their normals then keep their angles,
    // and the light can be met in the shape's own space without turning and measuring each normal.
    const float scale = glm::length(linear[0]);
    const bool similar = Similarity(linear, scale);
    const Vec3 lightInShape = glm::transpose(linear) * s.towardLight / scale;
    // First the triangles drawn, which number the vertices they use in the order they come; then those
    // vertices, placed and lit in one tight loop.
    const auto first = static_cast<uint32_t>(batch.vertices.size());
    StartNumbering(mesh);
    for (size_t t = 0, f = 0; t + 2 < mesh.indices.size(); t += 3, ++f) {
        const glm::vec4& face = faces[f];
        const float facing = face.w - (face.x * eye.x + face.y * eye.y + face.z * eye.z);
        if (!(facing > 0)) continue;
        const uint32_t a = mesh.indices[t];
        // Seen within a thousandth of a radian of edge-on, a face is a line at most a pixel or two thick
        // that flickers with rounding: it is left out.
        const Vec3 toward = mesh.vertices[a].position - eye;
        if (facing * facing <= kEdgeOn * lengths[f] * glm::dot(toward, toward)) continue;
        uint32_t b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (mirrored) std::swap(b, c);
        const uint32_t ia = Number(a, first), ib = Number(b, first), ic = Number(c, first);
        batch.indices.push_back(ia);
        batch.indices.push_back(ib);
        batch.indices.push_back(ic);
    }
    if (used_.empty()) return;

    const Vec3 albedo(inst.color.r, inst.color.g, inst.color.b);
    const Vec3 lit = albedo * s.light;
    const Vec3 base = albedo * s.ambient + Vec3(inst.emission.r, inst.emission.g, inst.emission.b);
    const uint8_t alpha = Byte(inst.color.a);
    batch.vertices.resize(first + used_.size());
    Vertex* out = batch.vertices.data() + first;
    for (uint32_t i : used_) {
        const MeshVertex& v = mesh.vertices[i];
        const Vec3 p(m * glm::vec4(v.position, 1.0f));
        float facingLight;
        if (similar) {
            facingLight = glm::dot(v.normal, lightInShape);
        } else {
            const Vec3 normal = normals * v.normal;
            const float len = glm::length(normal);
            facingLight = len > 0 ? glm::dot(normal, s.towardLight) / len : s.towardLight.y;
        }
        Vec3 rgb = base + lit * std::max(facingLight, 0.0f);
        const Vec3 fromEye = p - s.eye;
        rgb = glm::mix(rgb, s.fogColor, s.FogAmount(std::sqrt(glm::dot(fromEye, fromEye))));
        const uint8_t a = v.opacity < 1 ? Byte(inst.color.a * v.opacity) : alpha;
        *out++ = Vertex{{p.x, p.y, p.z}, {Byte(rgb.x), Byte(rgb.y), Byte(rgb.z), a}};
    }
}

void SceneBatch::AppendInWorld(Stream<Vertex>& batch, const RenderInstance& inst, const MeshData& mesh,
                               float pushOut, const Color& flat) {
    const glm::mat4& m = inst.model;
    const glm::mat3 linear(m);
    const glm::mat3 n = glm::inverseTranspose(linear);
    const Shading& s = shading_;
    const bool hull = pushOut > 0;

    // World positions first: they decide which triangles are drawn at all.
    world_.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& v = mesh.vertices[i];
        Vec3 normal = n * v.normal;
        const float len = glm::length(normal);
        normal = len > 0 ? normal / len : Vec3(0, 1, 0);
        world_[i] = {Vec3(m * glm::vec4(v.position, 1.0f)) + normal * pushOut, normal};
    }

    // Only the triangles that face the eye (for the hull: that face away from it) go to the GPU, with
    // only the vertices they use: a software rasteriser pays for every vertex and triangle it is given,
    // culled or not. A mirrored transform turns the winding over, so its triangles are read the other way.
    const bool mirrored = glm::determinant(linear) < 0;
    const auto first = static_cast<uint32_t>(batch.vertices.size());
    StartNumbering(mesh);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], cc = mesh.indices[t + 2];
        if (mirrored) std::swap(b, cc);
        const Vec3& pa = world_[a].position;
        // Counter-clockwise on screen in the left-handed frame: the edges' cross product points away from
        // the eye.
        const float facing =
            glm::dot(glm::cross(world_[b].position - pa, world_[cc].position - pa), pa - s.eye);
        if (hull ? facing >= 0 : facing <= 0) continue;
        const uint32_t ia = Number(a, first), ib = Number(b, first), ic = Number(cc, first);
        batch.indices.push_back(ia);
        batch.indices.push_back(ib);
        batch.indices.push_back(ic);
    }

    const Color& c = hull ? flat : inst.color;
    const Vec3 albedo(c.r, c.g, c.b);
    const Vec3 emission(inst.emission.r, inst.emission.g, inst.emission.b);
    const uint8_t alpha = Byte(c.a);
    batch.vertices.resize(first + used_.size());
    Vertex* out = batch.vertices.data() + first;
    for (uint32_t i : used_) {
        const Vec3& p = world_[i].position;
        Vec3 rgb = albedo;
        if (!hull) {
            rgb = albedo * (s.ambient + s.light * std::max(glm::dot(world_[i].normal, s.towardLight), 0.0f)) +
                  emission;
        }
        rgb = glm::mix(rgb, s.fogColor, s.FogAmount(glm::length(p - s.eye)));
        const uint8_t a = mesh.vertices[i].opacity < 1 ? Byte(c.a * mesh.vertices[i].opacity) : alpha;
        *out++ = Vertex{{p.x, p.y, p.z}, {Byte(rgb.x), Byte(rgb.y), Byte(rgb.z), a}};
    }
}

void SceneBatch::Build(const RenderView& view, int width, int height) {
    opaque.Clear();
    outline.Clear();
    transparent.Clear();
    sprites.Clear();
    visible_.clear();
    farToNear_.clear();
    culled = 0;
    if (width <= 0 || height <= 0) return;

    viewProj = ProjectionMatrix(view, static_cast<float>(width) / static_cast<float>(height)) * ViewMatrix(view);
    // Frustum planes (normal pointing inward, then the offset) from the combined matrix.
    glm::vec4 planes[6];
    {
        const glm::mat4 t = glm::transpose(viewProj);
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = t[3] + t[i];
            planes[2 * i + 1] = t[3] - t[i];
        }
        for (glm::vec4& p : planes) p /= glm::length(Vec3(p));
    }
    const Vec3 eye = view.cameraPosition;
    const Vec3 forward = view.cameraRotation * math::kForward;
    // Pixels of screen per world unit of radius at a depth of 1.
    const float pixelScale =
        0.5f * static_cast<float>(height) / std::tan(glm::radians(view.fieldOfView) * 0.5f);

    Shading& sh = shading_;
    sh.towardLight =
        glm::length(view.lightDirection) > 0 ? -glm::normalize(view.lightDirection) : Vec3(0, 1, 0);
    sh.light = view.lightOn
                   ? Vec3(view.lightColor.r, view.lightColor.g, view.lightColor.b) * view.lightIntensity
                   : Vec3(0);
    sh.ambient = Vec3(view.ambient.r, view.ambient.g, view.ambient.b);
    sh.eye = eye;
    sh.fog = view.fog;
    sh.fogColor = Vec3(view.fogColor.r, view.fogColor.g, view.fogColor.b);
    sh.fogDensity = view.fogDensity;
    sh.fogStart = view.fogStart;
    sh.fogEnd = view.fogEnd;
    sh.fogPerMetre = 1 / std::max(view.fogEnd - view.fogStart, 1e-4f);

    for (const RenderInstance& inst : view.instances) {
        const Vec3 center(inst.model[3]);
        const float scale = std::max({glm::length(Vec3(inst.model[0])), glm::length(Vec3(inst.model[1])),
                                      glm::length(Vec3(inst.model[2]))});
        const float radius = BoundingRadius(inst.shape) * scale;
        bool inside = true;
        for (const glm::vec4& p : planes) inside = inside && glm::dot(Vec3(p), center) + p.w >= -radius;
        if (!inside) {
            ++culled;
            continue;
        }
        const float depth = std::max(glm::dot(center - eye, forward), view.nearClip);
        visible_.push_back({&inst, DetailFor(inst.shape, radius * pixelScale / depth), depth});
    }
    // Near to far: the depth test then throws away hidden pixels before they are shaded.
    std::sort(visible_.begin(), visible_.end(),
              [](const Visible& a, const Visible& b) { return a.depth < b.depth; });
    for (size_t i = 0; i < visible_.size(); ++i) {
        const auto& [inst, detail, depth] = visible_[i];
        if (inst->color.a < 1.0f) {
            farToNear_.push_back({glm::length(Vec3(inst->model[3]) - eye), i});
        } else {
            Append(opaque, *inst, detail, 0, inst->color);
        }
        // The hull's push in world units that shows as the outline's width in pixels at this depth.
        if (inst->outline) {
            Append(outline, *inst, detail, std::max(inst->outlinePixels * depth / pixelScale, 1e-4f),
                   inst->outlineColor);
        }
    }
    // Transparent objects far to near; one draw keeps that order.
    std::stable_sort(farToNear_.begin(), farToNear_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [dist, index] : farToNear_) {
        const auto& [inst, detail, depth] = visible_[index];
        Append(transparent, *inst, detail, 0, inst->color);
    }
    AppendParticles(view);
}

void SceneBatch::AppendParticles(const RenderView& view) {
    const Vec3 right = view.cameraRotation * math::kRight;
    const Vec3 up = view.cameraRotation * math::kUp;
    static constexpr float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const RenderParticle& p : view.particles) {
        const auto base = static_cast<uint32_t>(sprites.vertices.size());
        const Vec3 rgb = glm::mix(Vec3(p.color.r, p.color.g, p.color.b), shading_.fogColor,
                                  shading_.FogAmount(glm::length(p.position - view.cameraPosition)));
        const uint8_t c[4] = {Byte(rgb.x), Byte(rgb.y), Byte(rgb.z), Byte(p.color.a)};
        for (const auto& k : kCorners) {
            Vec3 w = p.position + (right * k[0] + up * k[1]) * p.size;
            sprites.vertices.push_back({{w.x, w.y, w.z}, {k[0], k[1]}, {c[0], c[1], c[2], c[3]}});
        }
        sprites.indices.insert(sprites.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

}  // namespace engine
