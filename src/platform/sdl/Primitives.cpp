// Primitive mesh generation (see Primitives.h).
#include "platform/sdl/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Segments around and rings from pole to pole, per level of detail (rings stay even for the capsule).
struct Detail {
    int segments;
    int rings;
};
constexpr Detail kDetails[kMeshDetailLevels] = {{16, 12}, {10, 6}, {6, 4}};

class Builder {
public:
    explicit Builder(MeshData& m) : m_(m) {}
    uint16_t Vertex(Vec3 p, Vec3 n) {
        m_.vertices.push_back({p, n});
        return static_cast<uint16_t>(m_.vertices.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) { m_.indices.insert(m_.indices.end(), {a, b, c}); }
    // Corners counter-clockwise as seen from outside: bottom-left, bottom-right, top-right, top-left.
    void Quad(uint16_t bl, uint16_t br, uint16_t tr, uint16_t tl) {
        Triangle(bl, br, tr);
        Triangle(bl, tr, tl);
    }
    // Connects rows of vertices of equal length, each running left to right as seen from outside, the
    // upper row first.
    void Strip(uint16_t upperFirst, uint16_t lowerFirst, int count) {
        for (int j = 0; j + 1 < count; ++j) {
            auto u = static_cast<uint16_t>(upperFirst + j);
            auto l = static_cast<uint16_t>(lowerFirst + j);
            Quad(l, static_cast<uint16_t>(l + 1), static_cast<uint16_t>(u + 1), u);
        }
    }

private:
    MeshData& m_;
};

// A point of the unit circle in the xz plane. Increasing angle runs to the right when the circle is
// seen from outside (in the left-handed frame, looking at +x from outside, +z is to the right).
Vec3 Around(float angle) {
    return {std::cos(angle), 0, std::sin(angle)};
}

void AddFlatFace(Builder& b, Vec3 normal, Vec3 up, float halfSize) {
    // Seen from outside the viewer looks along -normal; in a left-handed frame right = up x forward.
    Vec3 right = glm::cross(up, -normal);
    Vec3 c = normal * halfSize;
    Vec3 r = right * halfSize;
    Vec3 u = up * halfSize;
    uint16_t bl = b.Vertex(c - r - u, normal);
    uint16_t br = b.Vertex(c + r - u, normal);
    uint16_t tr = b.Vertex(c + r + u, normal);
    uint16_t tl = b.Vertex(c - r + u, normal);
    b.Quad(bl, br, tr, tl);
}

MeshData Box() {
    MeshData m;
    Builder b(m);
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    AddFlatFace(b, x, y, 0.5f);
    AddFlatFace(b, -x, y, 0.5f);
    AddFlatFace(b, z, y, 0.5f);
    AddFlatFace(b, -z, y, 0.5f);
    AddFlatFace(b, y, z, 0.5f);
    AddFlatFace(b, -y, -z, 0.5f);
    return m;
}

MeshData Plane() {
    MeshData m;
    Builder b(m);
    // Ten cells a side, so per-vertex work on a large ground plane stays well spread.
    constexpr int kCells = 10;
    for (int row = 0; row <= kCells; ++row) {
        float zPos = 5.0f - 10.0f * static_cast<float>(row) / kCells;
        for (int col = 0; col <= kCells; ++col) {
            float xPos = -5.0f + 10.0f * static_cast<float>(col) / kCells;
            b.Vertex({xPos, 0, zPos}, {0, 1, 0});
        }
    }
    // Seen from above with +z up the screen, +x runs to the right; row 0 is the top (far) edge.
    for (int row = 0; row < kCells; ++row) {
        b.Strip(static_cast<uint16_t>(row * (kCells + 1)), static_cast<uint16_t>((row + 1) * (kCells + 1)),
                kCells + 1);
    }
    return m;
}

// A lat-long sphere of radius 0.5 whose upper half is lifted by `stretch` and lower half lowered by it:
// 0 gives the sphere, 0.5 the capsule of height 2 (the equator row is doubled into the straight side).
MeshData RoundShape(float stretch, Detail d) {
    const int segments = d.segments;
    const int rings = d.rings;
    MeshData m;
    Builder b(m);
    std::vector<uint16_t> rows;
    auto addRow = [&](float theta, float lift) {
        rows.push_back(static_cast<uint16_t>(m.vertices.size()));
        for (int j = 0; j <= segments; ++j) {
            Vec3 n = Around(2 * kPi * static_cast<float>(j) / segments) * std::sin(theta);
            n.y = std::cos(theta);
            b.Vertex(n * 0.5f + Vec3(0, lift, 0), n);
        }
    };
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * static_cast<float>(i) / rings;
        if (i * 2 == rings && stretch > 0) {
            addRow(theta, stretch);
            addRow(theta, -stretch);
        } else {
            addRow(theta, i * 2 < rings ? stretch : -stretch);
        }
    }
    for (size_t r = 0; r + 1 < rows.size(); ++r) b.Strip(rows[r], rows[r + 1], segments + 1);
    return m;
}

MeshData Cylinder(Detail d) {
    const int segments = d.segments;
    MeshData m;
    Builder b(m);
    auto ring = [&](float yPos, bool side, Vec3 capNormal) {
        auto first = static_cast<uint16_t>(m.vertices.size());
        for (int j = 0; j <= segments; ++j) {
            Vec3 dir = Around(2 * kPi * static_cast<float>(j) / segments);
            b.Vertex(dir * 0.5f + Vec3(0, yPos, 0), side ? dir : capNormal);
        }
        return first;
    };
    uint16_t top = ring(1, true, {});
    uint16_t bottom = ring(-1, true, {});
    b.Strip(top, bottom, segments + 1);
    for (float yPos : {1.0f, -1.0f}) {
        Vec3 n{0, yPos, 0};
        uint16_t center = b.Vertex({0, yPos, 0}, n);
        uint16_t first = ring(yPos, false, n);
        for (int j = 0; j < segments; ++j) {
            auto p = static_cast<uint16_t>(first + j);
            auto q = static_cast<uint16_t>(first + j + 1);
            // Seen from above (+z up the screen, +x to the right) the angle runs counter-clockwise; seen
            // from below it runs clockwise.
            if (yPos > 0) {
                b.Triangle(center, p, q);
            } else {
                b.Triangle(center, q, p);
            }
        }
    }
    return m;
}

}  // namespace

bool HasDetailLevels(PrimitiveMesh shape) {
    return shape == PrimitiveMesh::Sphere || shape == PrimitiveMesh::Capsule ||
           shape == PrimitiveMesh::Cylinder;
}

float BoundingRadius(PrimitiveMesh shape) {
    switch (shape) {
        case PrimitiveMesh::Box:
            return 0.8661f;
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Capsule:
            return 1.0f;
        case PrimitiveMesh::Cylinder:
            return 1.1181f;
        case PrimitiveMesh::Plane:
            return 7.0711f;
    }
    return 1;
}

MeshData MakePrimitive(PrimitiveMesh shape, int detail) {
    const Detail d = kDetails[std::clamp(detail, 0, kMeshDetailLevels - 1)];
    switch (shape) {
        case PrimitiveMesh::Box:
            return Box();
        case PrimitiveMesh::Sphere:
            return RoundShape(0, d);
        case PrimitiveMesh::Capsule:
            return RoundShape(0.5f, d);
        case PrimitiveMesh::Cylinder:
            return Cylinder(d);
        case PrimitiveMesh::Plane:
            return Plane();
    }
    return Box();
}

}  // namespace engine
