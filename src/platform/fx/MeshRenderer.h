// Draws its object as a primitive shape (box, sphere, capsule, cylinder, plane, cone, torus, rounded box:
// unit size, scaled by the transform) or a model file, in a material. The material is shared with every
// renderer that names the same asset until this renderer asks for its own copy with material().
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/fx/Material.h"
#include "platform/scene/Resources.h"

namespace engine {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Cone, Torus, RoundedBox };

template <>
struct EnumNames<PrimitiveShape> {
    static constexpr std::array<std::string_view, 8> names{"Box",   "Sphere", "Capsule", "Cylinder",
                                                           "Plane", "Cone",   "Torus",   "RoundedBox"};
};

// One shape of a merged mesh: a primitive at its unit size, placed by `model` in the axes of the object
// whose renderer holds it.
struct MeshPiece {
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::mat4 model{1.0f};
};

class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    // A merged mesh (made while the game runs, never read from scene data): when it has pieces they are
    // drawn, all in this renderer's material, in place of `shape`.
    std::vector<MeshPiece> pieces;
    // A model drawn instead of the shape where the renderer can load it; the shape stands in otherwise.
    AssetPath mesh;
    // What is drawn; may be shared with other renderers. nullptr draws the default white material.
    MaterialPtr sharedMaterial;

    // This renderer's own material: made as a copy of the shared one on first use, the same copy after
    // that. Changing it changes only this renderer.
    Material& material();
    // Puts `m` on this renderer (shared, as given); the next material() makes a fresh copy of it.
    void SetMaterial(MaterialPtr m) { sharedMaterial = std::move(m); }
    bool hasOwnMaterial() const { return instance_ && instance_ == sharedMaterial; }

    // How much of the shape shows (0..1, times its material's alpha): the camera brain lowers it while the
    // shape stands between the camera and what the camera must keep in sight. Not scene data.
    float occlusionFade = 1;

    // Whether the segment from `from` to `to` (world points) passes through the box around the drawn shape
    // or starts inside it: the unit box for a shape or model, the flat 10 x 10 square for a plane.
    bool CrossesSegment(Vec3 from, Vec3 to) const;
    // The same for a segment already in the shape's own axes.
    bool CrossesLocalSegment(Vec3 a, Vec3 b) const;
    // Half the size of that box, in the shape's own axes.
    Vec3 boxHalfSize() const;

private:
    MaterialPtr instance_;
};

}  // namespace engine
