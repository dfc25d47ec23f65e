/*
 * Tests a segment against the box around a drawn shape and makes a renderer's private material
 * copy on demand. World points are first moved into the shape's axes, so the box test itself
 * ignores rotation and scale.
 */
#include "platform/fx/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/scene/Reflection.h"

namespace engine {

Vec3 MeshRenderer::boxHalfSize() const {
    return shape == PrimitiveShape::Plane && mesh.empty() ? Vec3(5, 0, 5) : Vec3(0.5f);
}

bool MeshRenderer::CrossesSegment(Vec3 from, Vec3 to) const {
    const Transform& t = transform();
    return CrossesLocalSegment(t.InverseTransformPoint(from), t.InverseTransformPoint(to));
}

bool MeshRenderer::CrossesLocalSegment(Vec3 a, Vec3 b) const {
    const Vec3 half = boxHalfSize();
    // The stretch of the segment inside the faces tested so far. For x from -1 to 1 and half size
    // 0.5, t0 is 0.25 and t1 is 0.75.
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = b[axis] - a[axis];
        // Dividing by a d near zero would blow up, so the start point alone decides this axis.
        if (std::abs(d) < 1e-6f) {
            if (a[axis] < -half[axis] || a[axis] > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - a[axis]) / d, t1 = (half[axis] - a[axis]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

Material& MeshRenderer::material() {
    if (!hasOwnMaterial()) {
        instance_ =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        instance_->name += " (Instance)";
        // hasOwnMaterial() compares these two pointers, so both must hold the copy.
        sharedMaterial = instance_;
    }
    return *instance_;
}

GOBBLE_REGISTER(MeshRenderer) {
    GOBBLE_FIELD(shape);
    GOBBLE_FIELD(mesh);
    GOBBLE_FIELD_AS("material", sharedMaterial);
}

}  // namespace engine
