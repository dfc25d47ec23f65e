// Vector and rotation helpers in the game's frame: left-handed, y up, z forward, +x right, Euler angles
// in degrees applied z, then x, then y (a positive yaw turns forward toward +x).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color FromRgb8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

namespace math {

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}

// Rotation from Euler degrees (z first, then x, then y).
Quat FromEuler(Vec3 degrees);
// Euler degrees in [0, 360) that FromEuler turns back into the same rotation.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, Vec3 axis);
// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Angle between two rotations, in degrees.
float Angle(const Quat& a, const Quat& b);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Per-axis linear interpolation with the fraction clamped to [0, 1].
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float Lerp(float a, float b, float t);
// The sRGB curve: 0 stays 0 and 1 stays 1.
float LinearToGamma(float linear);
bool ApproxEqual(Vec3 a, Vec3 b, float eps = 1e-4f);
bool ApproxEqual(const Quat& a, const Quat& b, float eps = 1e-4f);

}  // namespace math
}  // namespace engine
