// Primitive mesh generation (see Primitives.h).
#include "platform/sdl/Primitives.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    // A triangle wound so that it is seen from the side its vertices' normals point to: in the left-handed
    // frame a face seen from outside has its edges' cross product pointing inward.
    void FacingTriangle(uint16_t a, uint16_t b, uint16_t c) {
        const auto& v = m_.vertices;
        const Vec3 out = v[a].normal + v[b].normal + v[c].normal;
        const Vec3 e = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(e, out) > 0) std::swap(b, c);
        Triangle(a, b, c);
    }
    void FacingQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        FacingTriangle(a, b, c);
        FacingTriangle(a, c, d);
    }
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

// Side of height 2 from a base ring of diameter 1 up to a point; the apex is one vertex per segment so
// each face keeps its own slope normal.
MeshData Cone(Detail d) {
    const int segments = d.segments;
    MeshData m;
    Builder b(m);
    // The side's normal leans up by the slope: rise 0.5 over a run of 2.
    const float ny = 0.5f / std::sqrt(4.25f), nr = 2.0f / std::sqrt(4.25f);
    auto first = static_cast<uint16_t>(m.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        const float a = 2 * kPi * static_cast<float>(j) / segments;
        const float mid = 2 * kPi * (static_cast<float>(j) + 0.5f) / segments;
        Vec3 dir = Around(a);
        b.Vertex(dir * 0.5f + Vec3(0, -1, 0), dir * nr + Vec3(0, ny, 0));
        b.Vertex({0, 1, 0}, Around(mid) * nr + Vec3(0, ny, 0));
    }
    for (int j = 0; j < segments; ++j) {
        auto base = static_cast<uint16_t>(first + 2 * j);
        b.FacingTriangle(base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1));
    }
    const Vec3 down{0, -1, 0};
    uint16_t center = b.Vertex({0, -1, 0}, down);
    auto rim = static_cast<uint16_t>(m.vertices.size());
    for (int j = 0; j <= segments; ++j)
        b.Vertex(Around(2 * kPi * static_cast<float>(j) / segments) * 0.5f + down, down);
    for (int j = 0; j < segments; ++j)
        b.FacingTriangle(center, static_cast<uint16_t>(rim + j), static_cast<uint16_t>(rim + j + 1));
    return m;
}

// A ring of tube radius 0.125 around a circle of radius 0.375 in the xz plane.
MeshData Torus(Detail d) {
    constexpr float kMajor = 0.375f, kMinor = 0.125f;
    const int around = d.segments + 4;
    const int tube = std::max(d.rings / 2 + 2, 4);
    MeshData m;
    Builder b(m);
    for (int i = 0; i <= around; ++i) {
        const Vec3 dir = Around(2 * kPi * static_cast<float>(i) / around);
        for (int j = 0; j <= tube; ++j) {
            const float v = 2 * kPi * static_cast<float>(j) / tube;
            const Vec3 n = dir * std::cos(v) + Vec3(0, std::sin(v), 0);
            b.Vertex(dir * kMajor + n * kMinor, n);
        }
    }
    auto at = [&](int i, int j) { return static_cast<uint16_t>(i * (tube + 1) + j); };
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) b.FacingQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
    return m;
}

// A box of side 1 whose edges and corners are rounded with radius kRound: each face is a grid whose
// outer cells bend over onto the neighbouring face.
MeshData RoundedBox() {
    constexpr float kRound = 0.14f;
    constexpr float kInner = 0.5f - kRound;
    const float steps[] = {-0.5f, -0.5f + kRound * 0.5f, -kInner, kInner, 0.5f - kRound * 0.5f, 0.5f};
    constexpr int kSteps = 6;
    MeshData m;
    Builder b(m);
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 normal = axes[axis] * sign;
            const Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            auto first = static_cast<uint16_t>(m.vertices.size());
            for (int i = 0; i < kSteps; ++i) {
                for (int j = 0; j < kSteps; ++j) {
                    const Vec3 onCube = normal * 0.5f + u * steps[i] + v * steps[j];
                    const Vec3 core = glm::clamp(onCube, Vec3(-kInner), Vec3(kInner));
                    const Vec3 n = glm::normalize(onCube - core);
                    b.Vertex(core + n * kRound, n);
                }
            }
            auto at = [&](int i, int j) { return static_cast<uint16_t>(first + i * kSteps + j); };
            for (int i = 0; i + 1 < kSteps; ++i) {
                for (int j = 0; j + 1 < kSteps; ++j)
                    b.FacingQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
        }
    }
    return m;
}

// A flat disc facing up, opaque in the middle and fading to nothing at its rim.
MeshData Disc(Detail d) {
    const int segments = d.segments + 4;
    MeshData m;
    Builder b(m);
    const Vec3 up{0, 1, 0};
    uint16_t center = b.Vertex({0, 0, 0}, up);
    auto ring = [&](float radius, float opacity) {
        auto first = static_cast<uint16_t>(m.vertices.size());
        for (int j = 0; j <= segments; ++j) {
            b.Vertex(Around(2 * kPi * static_cast<float>(j) / segments) * radius, up);
            m.vertices.back().opacity = opacity;
        }
        return first;
    };
    uint16_t inner = ring(0.28f, 0.85f);
    uint16_t outer = ring(0.5f, 0);
    for (int j = 0; j < segments; ++j) {
        auto i0 = static_cast<uint16_t>(inner + j), i1 = static_cast<uint16_t>(inner + j + 1);
        auto o0 = static_cast<uint16_t>(outer + j), o1 = static_cast<uint16_t>(outer + j + 1);
        b.FacingTriangle(center, i0, i1);
        b.FacingQuad(i0, o0, o1, i1);
    }
    return m;
}

}  // namespace

bool HasDetailLevels(PrimitiveMesh shape) {
    return shape == PrimitiveMesh::Sphere || shape == PrimitiveMesh::Capsule ||
           shape == PrimitiveMesh::Cylinder || shape == PrimitiveMesh::Cone ||
           shape == PrimitiveMesh::Torus || shape == PrimitiveMesh::Disc;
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
        case PrimitiveMesh::Cone:
            return 1.1181f;
        case PrimitiveMesh::Torus:
        case PrimitiveMesh::Disc:
            return 0.5f;
        case PrimitiveMesh::RoundedBox:
            return 0.8661f;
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
        case PrimitiveMesh::Cone:
            return Cone(d);
        case PrimitiveMesh::Torus:
            return Torus(d);
        case PrimitiveMesh::RoundedBox:
            return RoundedBox();
        case PrimitiveMesh::Disc:
            return Disc(d);
    }
    return Box();
}

}  // namespace engine
