// Keyframe curves a clip plays on the parts of the animated object: local position, rotation, scale and
// the active flag of the part at a child path, with linear, smooth (cubic Hermite with automatic tangents)
// or step keys. Read from and written back to the compact JSON form clips use:
//   {"path": "Body/ArmL", "property": "rotation", "interp": "smooth",
//    "keys": [[0, [0, 0, 0]], [0.25, [45, 0, 0]]]}
// Rotation keys are Euler degrees [x, y, z] or quaternions [x, y, z, w]; active keys are true or false.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/FieldCodec.h"

namespace engine {

enum class CurveProperty : uint8_t { Position, Rotation, Scale, Active };
enum class CurveInterp : uint8_t { Linear, Smooth, Step };

// Spherical interpolation between two rotation keys already on the same side.
Vec4 SlerpNear(Vec4 a, Vec4 b, float u);

// How the value inside a segment is worked out from the segment's key data: the key it starts at (held),
// the two keys it lies between (blended straight or, for rotations, spherically), or a smooth curve's
// multiplied-out cubic.
enum class SegmentForm : uint8_t { Hold, Lerp, Slerp, Cubic };

// The value `u` (0 to 1) of the way along a segment whose key data starts at `k`.
inline Vec4 SegmentValue(SegmentForm form, const Vec4* k, float u) {
    switch (form) {
        case SegmentForm::Hold:
            return k[0];
        case SegmentForm::Lerp:
            return k[0] + (k[1] - k[0]) * u;
        case SegmentForm::Slerp:
            return SlerpNear(k[0], k[1], u);
        case SegmentForm::Cubic:
            return ((k[3] * u + k[2]) * u + k[1]) * u + k[0];
    }
    return k[0];
}

// The segment between two keys where a curve's last sample fell. A pose keeps one per set of key times
// it plays, so it stays small: the keys themselves are read from the curve, which every pose shares.
struct CurveCursor {
    // Times of the segment's keys; no time is inside until a sample has landed between two keys.
    float start = 1;
    float end = 0;
    uint32_t segment = 0;

    bool Holds(float t) const { return t >= start && t < end; }
    // How far through the segment `t` is, 0 to 1.
    float Fraction(float t) const { return (t - start) / (end - start); }
};

struct AnimationCurve {
    std::string path;  // "" is the animated object itself; "Body/ArmL" a part under it
    CurveProperty property = CurveProperty::Position;
    CurveInterp interp = CurveInterp::Linear;
    std::vector<float> times;  // seconds into the clip, increasing
    // Positions and scales in xyz; rotations as quaternions (x, y, z, w), each key on the same side as the
    // key before it so every segment turns the short way; active flags as x = 0 or 1.
    std::vector<Vec4> values;
    // Smooth curves: per segment between two keys, the cubic c0 + c1 u + c2 u^2 + c3 u^3 over the segment's
    // own time u from 0 to 1 (tangents worked out from the neighbouring keys).
    std::vector<Vec4> cubics;
    // The keys as written when rotations were given in Euler degrees, so the clip is written back alike.
    std::vector<Vec3> eulerKeys;

    // The value `t` seconds into the clip; before the first key the first, after the last the last.
    // Smooth rotations come back a little off unit length unless `unit`; a pose that normalises anyway
    // skips the work.
    Vec4 Sample(float t, bool unit = true) const;
    // Sample without `unit`, starting from where the previous sample through `cursor` fell: a clip played
    // forward mostly stays in the same segment and reads nothing of the curve but the cursor.
    Vec4 SampleFrom(float t, CurveCursor& cursor) const;
    // The value at `t` in the cursor's segment.
    Vec4 InSegment(const CurveCursor& cursor, float t) const {
        return AtSegment(cursor.segment, cursor.Fraction(t));
    }
    // The value `u` (0 to 1) of the way from key `segment` to the next.
    Vec4 AtSegment(uint32_t segment, float u) const {
        return SegmentValue(Form(), SegmentData() + segment * SegmentStride(), u);
    }
    // How this curve's segments are worked out.
    SegmentForm Form() const;
    // The key data of the first segment; each next segment's starts SegmentStride() further on.
    const Vec4* SegmentData() const { return interp == CurveInterp::Smooth ? cubics.data() : values.data(); }
    size_t SegmentStride() const { return interp == CurveInterp::Smooth ? 4 : 1; }
    // The key search from the cursor's segment onwards; a sample between two keys leaves the cursor on
    // their segment.
    Vec4 Seek(float t, CurveCursor& cursor) const {
        return Locate(t, cursor) ? InSegment(cursor, t) : Held(t);
    }
    // Moves the cursor to the segment holding `t`; false, the cursor left as it was, when `t` is outside
    // the keys and an end key holds. Curves keyed at the same times find the same segment, so they can
    // share one search.
    bool Locate(float t, CurveCursor& cursor) const;
    // The end key that holds at a `t` outside the keys; 0 without keys.
    Vec4 Held(float t) const;
    // Aligns rotation keys and works out smooth tangents; a looping clip whose curve has keys at both ends
    // of the clip gets tangents that run on through the loop point.
    void Prepare(float clipLength, bool clipLoops);
};

// False with `error` naming the first member of `j` that is not in `allowed`.
bool OnlyMembers(const Json& j, std::initializer_list<std::string_view> allowed, std::string& error);

// Reads a clip's "curves" array; false with `error` naming the curve, key and field.
bool CurvesFromJson(const Json& j, float clipLength, bool clipLoops, std::vector<AnimationCurve>& out,
                    std::string& error);
Json CurvesToJson(const std::vector<AnimationCurve>& curves);

// Spherical interpolation of quaternions kept as (x, y, z, w), the short way round; without `unit` the
// result has the right direction but not unit length.
inline Vec4 SlerpShortest(Vec4 a, Vec4 b, float u, bool unit = true) {
    float d = glm::dot(a, b);
    if (d < 0) {
        b = -b;
        d = -d;
    }
    // A straight blend of the two, with the fraction bent so the turn runs at an even pace: within 0.05
    // degrees of a true slerp at the widest angle, and no trigonometry in a crowd's every blend.
    const float A = 1.0904f + d * (-3.2452f + d * (3.55645f - d * 1.43519f));
    const float B = 0.848013f + d * (-1.06021f + d * 0.215638f);
    const float h = u - 0.5f;
    const float k = A * h * h + B;
    const float bent = u + u * h * (u - 1) * k;
    const Vec4 v = a + (b - a) * bent;
    return unit ? glm::normalize(v) : v;
}

inline Quat QuatFromVec4(Vec4 v) {
    return Quat(v.w, v.x, v.y, v.z);
}
inline Vec4 Vec4FromQuat(const Quat& q) {
    return Vec4(q.x, q.y, q.z, q.w);
}

inline SegmentForm AnimationCurve::Form() const {
    switch (interp) {
        case CurveInterp::Step:
            return SegmentForm::Hold;
        case CurveInterp::Linear:
            return property == CurveProperty::Rotation ? SegmentForm::Slerp : SegmentForm::Lerp;
        case CurveInterp::Smooth:
            return SegmentForm::Cubic;
    }
    return SegmentForm::Hold;
}

inline Vec4 AnimationCurve::Held(float t) const {
    if (times.empty()) return Vec4(0);
    return t <= times[0] ? values[0] : values[times.size() - 1];
}

inline Vec4 AnimationCurve::SampleFrom(float t, CurveCursor& cursor) const {
    return cursor.Holds(t) ? InSegment(cursor, t) : Seek(t, cursor);
}

}  // namespace engine
