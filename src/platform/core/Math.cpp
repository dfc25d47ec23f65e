/*
 * Rotation, interpolation and comparison helpers over glm, with angles in degrees at the
 * interface.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat FromEuler(Vec3 degrees) {
    // The rightmost factor acts first: roll, then pitch, then yaw. ToEuler relies on this order.
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Vec3 ToEuler(const Quat& q) {
    // m[col][row]: the rotation matrix is Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the entry past 1, where asin gives NaN.
    float r12 = std::clamp(m[2][1], -1.0f, 1.0f);
    float x = std::asin(-r12);
    float y, z;
    if (std::abs(r12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping one takes the shorter way round.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

float Angle(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as equal. A dot of 0.7071 gives 2 * 45 = 90 degrees.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 delta = target - current;
    float dist = glm::length(delta);
    // Returning the target avoids overshoot, and the zero test keeps a negative maxDelta from
    // dividing by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

float Lerp(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// The sRGB transfer curve, linear near black and a power above; input outside 0..1 is clamped.
float LinearToGamma(float v) {
    if (v <= 0.0f) return 0.0f;
    if (v >= 1.0f) return 1.0f;
    if (v <= 0.0031308f) return v * 12.92f;
    return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

bool ApproxEqual(Vec3 a, Vec3 b, float eps) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps)));
}

bool ApproxEqual(const Quat& a, const Quat& b, float eps) {
    // A dot near 1 or -1 means the same rotation, so `eps` bounds the dot's distance from 1, not
    // an angle.
    return std::abs(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) < eps;
}

}  // namespace engine::math
