// Scene extraction (see SceneExtract.h).
#include "platform/sdl/SceneExtract.h"

#include <algorithm>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/Outline.h"
#include "platform/core/World.h"
#include "platform/fx/BlobShadow.h"
#include "platform/fx/Contour.h"
#include "platform/fx/Light.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/RenderSettings.h"

namespace engine {

namespace {

// Flattens the object tree into the plain lists a renderer draws from. ExtractScene empties the
// lists, copies the camera and the render settings, then sends a Walker down from each root; the
// Walker multiplies matrices on the way and turns the components it recognises into instances or
// particles. The camera position has to be copied before the walk, because the shadow distance
// test reads it from the same view. The light is settled last, since the walk supplies the
// fallback sun.
PrimitiveMesh MeshFor(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return PrimitiveMesh::Box;
        case PrimitiveShape::Sphere:
            return PrimitiveMesh::Sphere;
        case PrimitiveShape::Capsule:
            return PrimitiveMesh::Capsule;
        case PrimitiveShape::Cylinder:
            return PrimitiveMesh::Cylinder;
        case PrimitiveShape::Plane:
            return PrimitiveMesh::Plane;
        case PrimitiveShape::Cone:
            return PrimitiveMesh::Cone;
        case PrimitiveShape::Torus:
            return PrimitiveMesh::Torus;
        case PrimitiveShape::RoundedBox:
            return PrimitiveMesh::RoundedBox;
    }
    // Reached only by a value outside the enumerators above, such as one cast from an integer; it
    // then draws as a box.
    return PrimitiveMesh::Box;
}

FogKind FogFor(FogMode mode) {
    switch (mode) {
        case FogMode::Linear:
            return FogKind::Linear;
        case FogMode::Exponential:
            return FogKind::Exponential;
        case FogMode::ExponentialSquared:
            return FogKind::ExponentialSquared;
    }
    return FogKind::Off;
}

// World units from the camera. AddShadow compares squared lengths, so the cut falls at 45 * 45 =
// 2025 and no square root is taken.
constexpr float kShadowDistance = 45;


// State of one depth-first walk. ExtractScene makes a new one per call, so `firstSun` starts out
// null each time.
struct Walker {
    RenderView& out;
    Light* firstSun = nullptr;

    // Takes only the position and scale from the object's matrix, so the disc lies flat on the
    // ground however the object is tilted.
    void AddShadow(const BlobShadow& shadow, const glm::mat4& m) {
        const Vec3 at(m[3]);
        // A column's length is the scale along that local axis whatever the rotation. The larger
        // of X and Z counts: a scale of (2, 5, 3) gives 3.
        const float scale = std::max(glm::length(Vec3(m[0])), glm::length(Vec3(m[2])));
        const BlobShadow::Blob blob = shadow.BlobAt(at.y - shadow.groundHeight, scale);
        if (blob.darkness <= 0 || blob.radius <= 0) return;
        // Far down the track a blob is a few pixels in the fog, not worth a blended draw.
        const Vec3 fromEye = at - out.cameraPosition;
        if (glm::dot(fromEye, fromEye) > kShadowDistance * kShadowDistance) return;
        RenderInstance inst;
        inst.shape = PrimitiveMesh::Disc;
        // Lifted a little off the ground so the depth test keeps it in front at the far end of the track.
        inst.model = glm::translate(glm::mat4(1.0f), Vec3(at.x, shadow.groundHeight + 0.04f, at.z)) *
                     glm::scale(glm::mat4(1.0f), Vec3(2 * blob.radius, 1, 2 * blob.radius));
        inst.color = Color{0.08f, 0.07f, 0.12f, blob.darkness};
        inst.emission = Color{0, 0, 0, 1};
        out.instances.push_back(inst);
    }

    // `outline` and `contour` are passed by value, so a marker found here reaches this object and
    // its descendants but not its siblings.
    void Visit(GameObject& obj, const glm::mat4& parentMatrix, const Outline* outline,
               const Contour* contour) {
        // Children are reached only through this call, so an inactive or dying object takes its
        // whole subtree out of the frame.
        if (!obj.activeSelf() || obj.destroying()) return;
        const glm::mat4 m = parentMatrix * obj.transform().localMatrix();
        // Every object of the scene passes here each frame, so its components are told apart by their exact
        // type (none of the kinds read here is derived from), one type look-up each.
        // The highlight covers the object's own shapes and those of its children.
        for (const auto& c : obj.components()) {
            const std::type_info& type = typeid(*c);
            if (type == typeid(Outline)) {
                // A visible outline replaces the inherited one for this subtree; a hidden one
                // leaves the inherited one in force.
                if (auto* o = static_cast<const Outline*>(c.get()); o->visible()) outline = o;
            } else if (type == typeid(Contour)) {
                if (auto* k = static_cast<const Contour*>(c.get()); k->isActiveAndEnabled()) contour = k;
            }
        }
        // A second pass, so a marker applies to the object's mesh even when it stands after the
        // mesh in the component list.
        for (const auto& c : obj.components()) {
            const std::type_info& type = typeid(*c);
            if (type == typeid(Transform) || !c->isActiveAndEnabled()) continue;
            if (type == typeid(MeshRenderer)) {
                auto* r = static_cast<const MeshRenderer*>(c.get());
                RenderInstance inst;
                inst.shape = MeshFor(r->shape);
                inst.model = m;
                if (const Material* mat = r->sharedMaterial.get()) {
                    inst.color = mat->color;
                    inst.emission = mat->emissionColor;
                } else {
                    inst.color = Color{1, 1, 1, 1};
                    inst.emission = Color{0, 0, 0, 1};
                }
                // Fades the instance's own copy of the colour, so other users of the shared
                // material are unaffected: alpha 0.5 with a fade of 0.4 gives 0.2.
                inst.color.a *= r->occlusionFade;
                // An instance holds one rim, and an outline wins over a contour.
                if (outline) {
                    inst.outline = true;
                    inst.outlineColor = outline->color;
                    inst.outlinePixels = outline->width;
                } else if (contour) {
                    inst.outline = true;
                    inst.outlineColor = contour->color;
                    inst.outlinePixels = contour->pixels;
                }
                // With pieces present, each brings its own shape and a matrix relative to the
                // object, and `r->shape` is not drawn; colour, emission and rim are shared by
                // them.
                if (r->pieces.empty()) {
                    out.instances.push_back(inst);
                } else {
                    for (const MeshPiece& piece : r->pieces) {
                        inst.shape = MeshFor(piece.shape);
                        inst.model = m * piece.model;
                        out.instances.push_back(inst);
                    }
                }
            } else if (type == typeid(ParticleSystem)) {
                for (const Particle& q : static_cast<const ParticleSystem*>(c.get())->particles()) {
                    // Particles fade out over the last part of their life.
                    float left = q.lifetime > 0 ? 1 - q.age / q.lifetime : 0;
                    Color col = q.color;
                    // The factor 3 puts the fade in the final third of the life: at age 8 of 10,
                    // 0.2 is left and alpha is scaled by 0.6, while at age 5 the product 1.5 is
                    // clamped to 1. A lifetime of zero gives alpha 0.
                    col.a *= std::min(1.0f, std::max(0.0f, left * 3));
                    // The stored position goes out as it is, without the object's matrix.
                    out.particles.push_back({q.position, q.size, col});
                }
            } else if (type == typeid(BlobShadow)) {
                AddShadow(*static_cast<const BlobShadow*>(c.get()), m);
            } else if (type == typeid(Light)) {
                auto* l = static_cast<Light*>(c.get());
                // The first directional light in walk order wins, a parent before its children.
                if (!firstSun && l->lightType == LightType::Directional) firstSun = l;
            }
        }
        for (Transform* child : obj.transform().children()) Visit(child->gameObject(), m, outline, contour);
    }
};

}  // namespace

void ExtractScene(World& world, RenderView& out) {
    out.instances.clear();
    out.particles.clear();

    CameraBrain& brain = CameraBrain::Of(world);
    const CameraPose& pose = brain.pose();
    out.cameraPosition = pose.position;
    out.cameraRotation = pose.rotation;
    out.fieldOfView = pose.fieldOfView;
    const RenderSettings& look = RenderSettings::Of(world);
    // Without a main camera the clip planes keep the values already in `out`.
    if (const Camera* cam = brain.mainCamera()) {
        out.nearClip = cam->nearClip;
        out.farClip = cam->farClip;
        out.sky = cam->backgroundColor;
    }
    // Comes after the camera's background colour so that the skybox colour overrides it.
    if (look.skybox) out.sky = look.skybox->color;
    out.ambient = look.ambientLight;
    out.fog = look.fog ? FogFor(look.fogMode) : FogKind::Off;
    out.fogColor = look.fogColor;
    out.fogDensity = look.fogDensity;
    out.fogStart = look.fogStartDistance;
    out.fogEnd = look.fogEndDistance;

    Walker walker{out};
    for (Transform* root : world.rootTransforms())
        walker.Visit(root->gameObject(), glm::mat4(1.0f), nullptr, nullptr);

    const Light* sun = look.sun.get();
    // A configured sun that is unset or disabled gives way to the first directional light the walk
    // met.
    if (!sun || !sun->isActiveAndEnabled()) sun = walker.firstSun;
    // With no light at all, the direction, colour and intensity keep their old values, so a reader
    // must check `lightOn` first.
    out.lightOn = sun != nullptr;
    if (sun) {
        out.lightDirection = sun->transform().forward();
        out.lightColor = sun->color;
        out.lightIntensity = sun->intensity;
    }
}

}  // namespace engine
