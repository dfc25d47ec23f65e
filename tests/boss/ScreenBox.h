// Where objects land on the screen of the camera the player sees: the box a set of unit-primitive meshes
// covers, projected through a camera pose.
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/fx/MeshRenderer.h"

namespace screen_test {

using engine::CameraPose;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

// A box on the screen: 0..1 from the left and from the top.
struct ScreenBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool behind = false;
    float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    // The part of this box that lies inside `other`.
    float Overlap(const ScreenBox& other) const {
        ScreenBox common{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                         std::min(y1, other.y1)};
        return common.Area();
    }
    bool Contains(float x, float y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
    std::string Text() const {
        std::ostringstream s;
        s << "x " << x0 << ".." << x1 << " y " << y0 << ".." << y1
          << (behind ? " (partly behind the camera)" : "");
        return s.str();
    }
};

// Every mesh under `root` (unit primitives, so its corners bound it) through the camera's pose.
inline ScreenBox Project(const GameObject& root, const CameraPose& pose, float aspect) {
    ScreenBox box;
    const float tanHalf = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
    const Quat toView = glm::inverse(pose.rotation);
    for (const MeshRenderer* mesh : root.GetComponentsInChildren<MeshRenderer>()) {
        const Transform& t = mesh->transform();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                             (corner & 4) ? 0.5f : -0.5f);
            const Vec3 v = toView * (t.TransformPoint(local) - pose.position);
            if (v.z <= 0.01f) {
                box.behind = true;
                continue;
            }
            const float x = 0.5f + 0.5f * v.x / (v.z * tanHalf * aspect);
            const float y = 0.5f - 0.5f * v.y / (v.z * tanHalf);
            box.x0 = std::min(box.x0, x);
            box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y);
        }
    }
    return box;
}

}  // namespace screen_test
