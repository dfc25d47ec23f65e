#include "platform/camera/VirtualCamera.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/camera/CameraBrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/scene/Reflection.h"

namespace engine {

// One counter serves every CameraPriority and hands out 1 first, so a later assignment gets a
// larger stamp.
uint64_t CameraPriority::NextStamp() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

void AimStage::Describe(StructFields<AimStage>& type) {
    GOBBLE_FIELD(trackedObjectOffset);
    GOBBLE_FIELD(screenX);
    GOBBLE_FIELD(screenY);
    GOBBLE_FIELD(deadZoneWidth);
    GOBBLE_FIELD(deadZoneHeight);
    GOBBLE_FIELD(softZoneWidth);
    GOBBLE_FIELD(softZoneHeight);
    GOBBLE_FIELD(biasX);
    GOBBLE_FIELD(biasY);
    GOBBLE_FIELD(edgeMargin);
    GOBBLE_FIELD(horizontalDamping);
    GOBBLE_FIELD(verticalDamping);
    GOBBLE_FIELD(targetMargin);
}

void FollowStage::Describe(StructFields<FollowStage>& type) {
    GOBBLE_FIELD(followOffset);
    GOBBLE_FIELD(bindingMode);
    GOBBLE_FIELD(scaleWithTarget);
    GOBBLE_FIELD(damping);
}

namespace {
// Short of 90 degrees, where the view is vertical and yaw no longer gives a heading.
constexpr float kMaxPitch = glm::radians(89.0f);

// Pitch (positive looks down) and yaw (positive turns toward +x) of a direction, in radians.
Vec2 PitchYaw(Vec3 v) {
    v = glm::normalize(v);
    return {-std::asin(std::clamp(v.y, -1.0f, 1.0f)), std::atan2(v.x, v.z)};
}

Quat FromPitchYaw(float pitch, float yaw) {
    return math::FromEuler({glm::degrees(std::clamp(pitch, -kMaxPitch, kMaxPitch)), glm::degrees(yaw), 0});
}

// Share of the remaining gap to close in `dt` seconds: damping 0.5 and dt 0.5 give 1 - e^-1, about
// 0.63. Two half steps leave the same gap as one whole step, so the frame rate does not change the
// approach to a fixed goal.
float CatchUp(float damping, float dt) {
    return damping > 0 ? 1 - std::exp(-dt / damping) : 1;
}

struct Rect {
    Vec2 min, max;
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 Clamp(Vec2 p) const { return glm::clamp(p, min, max); }
};
}  // namespace

std::optional<Vec2> ScreenPoint(Vec3 position, const Quat& rotation, Vec3 point, float fieldOfView,
                                float aspect) {
    Vec3 local = glm::inverse(rotation) * (point - position);
    // A point in the camera's plane would divide by zero, and one behind it would project
    // mirrored.
    if (local.z <= 1e-6f) return std::nullopt;
    float tanV = std::tan(glm::radians(fieldOfView) * 0.5f);
    float tanH = tanV * aspect;
    // With a 90 degree field of view and aspect 1, local (1, 0, 2) lands at x = 0.5 + 1/2 * 0.5 =
    // 0.75. The y term is subtracted because screen y grows downward.
    return Vec2{0.5f + local.x / (local.z * tanH) * 0.5f, 0.5f - local.y / (local.z * tanV) * 0.5f};
}

Quat AimAt(Vec3 position, Vec3 point, Vec2 screen, float fieldOfView, float aspect) {
    Vec3 dir = point - position;
    if (glm::length(dir) < 1e-6f) return math::Identity();
    float tanV = std::tan(glm::radians(fieldOfView) * 0.5f);
    float tanH = tanV * aspect;
    // The direction, in the camera's own frame, of a point seen at `screen`.
    Vec2 wanted = PitchYaw({(2 * screen.x - 1) * tanH, (1 - 2 * screen.y) * tanV, 1});
    Vec2 world = PitchYaw(dir);
    float pitch = world.x - wanted.x;
    float yaw = world.y - wanted.y;
    // Subtracting the angles is exact only on the screen's centre lines; a few corrections bring an
    // off-centre point onto its spot while the horizon stays level.
    for (int i = 0; i < 4; ++i) {
        // A point seen too far right needs more yaw, which moves it left, so the error is added.
        Vec2 seen = PitchYaw(glm::inverse(FromPitchYaw(pitch, yaw)) * dir);
        pitch += seen.x - wanted.x;
        yaw += seen.y - wanted.y;
    }
    return FromPitchYaw(pitch, yaw);
}

namespace {
// The least turn that brings `target` back inside the frame's margin, seen from `position`.
Quat KeepInFrame(Vec3 position, const Quat& rotation, Vec3 target, Vec2 centre, float margin,
                 float fieldOfView, float aspect) {
    const float m = std::clamp(margin, 0.0f, 0.5f);
    // The aimed screen point is always allowed, so a target framed near an edge on purpose stays there.
    const Rect frame{glm::min(Vec2(m), centre), glm::max(Vec2(1 - m), centre)};
    std::optional<Vec2> seen = ScreenPoint(position, rotation, target, fieldOfView, aspect);
    if (seen && frame.Contains(*seen)) return rotation;
    if (glm::length(target - position) < 1e-5f) return rotation;
    return AimAt(position, target, frame.Clamp(seen.value_or(centre)), fieldOfView, aspect);
}
// Turns the camera just enough that every mesh under `body` (unit primitives, so their corners bound them)
// lies `margin` inside the screen's edges; a body wider than the room left is centred instead. `point` is
// the aimed point, which moves on the screen with the turn.
Quat KeepBodyInFrame(Vec3 position, const Quat& rotation, Vec3 point, const GameObject& body, float margin,
                     float fieldOfView, float aspect) {
    const float m = std::clamp(margin, 0.0f, 0.5f);
    Vec2 lo(1e9f), hi(-1e9f);
    for (const MeshRenderer* mesh : body.GetComponentsInChildren<MeshRenderer>()) {
        if (!mesh->isActiveAndEnabled()) continue;
        const Transform& mt = mesh->transform();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
            // A corner behind the camera cannot be framed by turning a little: leave the aim as it is.
            std::optional<Vec2> seen = ScreenPoint(position, rotation, mt.TransformPoint(local), fieldOfView, aspect);
            if (!seen) return rotation;
            lo = glm::min(lo, *seen);
            hi = glm::max(hi, *seen);
        }
    }
    std::optional<Vec2> aimed = ScreenPoint(position, rotation, point, fieldOfView, aspect);
    if (lo.x > hi.x || !aimed) return rotation;
    Vec2 shift(0);
    for (int axis = 0; axis < 2; ++axis) {
        if (hi[axis] - lo[axis] > 1 - 2 * m) {
            shift[axis] = 0.5f - (lo[axis] + hi[axis]) * 0.5f;
        } else if (lo[axis] < m) {
            shift[axis] = m - lo[axis];
        } else if (hi[axis] > 1 - m) {
            shift[axis] = (1 - m) - hi[axis];
        }
    }
    if (shift == Vec2(0)) return rotation;
    return AimAt(position, point, *aimed + shift, fieldOfView, aspect);
}
}  // namespace

bool VirtualCamera::isLive() const {
    auto* brain = world().GetSystem<CameraBrain>();
    return brain && brain->liveCamera() == this;
}

float FieldOfViewFor(float fieldOfView, float aspect) {
    if (aspect <= 0 || aspect >= kLayoutAspect) return fieldOfView;
    const float halfTan = std::tan(glm::radians(fieldOfView) * 0.5f) * kLayoutAspect / aspect;
    return std::min(170.0f, glm::degrees(2 * std::atan(halfTan)));
}

void VirtualCamera::UpdateState(float deltaTime, float aspect) {
    Transform& t = transform();
    const float fov = FieldOfViewFor(fieldOfView, aspect);
    shownFieldOfView_ = fov;
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    if (GameObject* target = follow.get()) {
        const Transform& ft = target->transform();
        Vec3 offset = followStage.followOffset;
        switch (followStage.bindingMode) {
            case FollowBinding::WorldSpace:
                break;
            case FollowBinding::LockToTarget:
                offset = ft.rotation() * offset;
                break;
            case FollowBinding::LockToTargetWithWorldUp: {
                Vec3 forward = ft.forward();
                if (forward.x * forward.x + forward.z * forward.z > 1e-8f) {
                    offset =
                        math::AngleAxis(glm::degrees(std::atan2(forward.x, forward.z)), math::kUp) * offset;
                }
                break;
            }
        }
        if (followStage.scaleWithTarget) offset *= std::max(1.0f, ft.lossyScale().x);
        Vec3 desired = ft.position() + offset;
        pos = placed_ ? pos + (desired - pos) * CatchUp(followStage.damping, deltaTime) : desired;
    }
    GameObject* aimTarget = lookAt.get();
    Vec3 point = aimTarget ? aimTarget->transform().TransformDirection(aim.trackedObjectOffset) +
                                 aimTarget->transform().position()
                           : Vec3(0);
    // A camera sitting on its target's point has no direction to turn to: it keeps its rotation.
    if (aimTarget && glm::length(point - pos) > 1e-5f) {
        Vec2 centre{aim.screenX, aim.screenY};
        Vec2 deadSize{std::max(0.0f, aim.deadZoneWidth), std::max(0.0f, aim.deadZoneHeight)};
        Rect dead{centre - deadSize * 0.5f, centre + deadSize * 0.5f};
        Vec2 softSize = glm::max(Vec2{aim.softZoneWidth, aim.softZoneHeight}, deadSize);
        Vec2 bias = glm::clamp(Vec2{aim.biasX, aim.biasY}, Vec2{-1}, Vec2{1});
        Vec2 softCentre = centre + bias * (softSize - deadSize) * 0.5f;
        Rect soft{softCentre - softSize * 0.5f, softCentre + softSize * 0.5f};

        std::optional<Vec2> seen = placed_ ? ScreenPoint(pos, rot, point, fov, aspect) : std::nullopt;
        if (!seen) {
            // First placement, or the target is behind: frame it at once.
            rot = AimAt(pos, point, centre, fov, aspect);
        } else if (!dead.Contains(*seen)) {
            Vec2 p = soft.Clamp(*seen);
            Vec2 goal = dead.Clamp(p);
            p.x += (goal.x - p.x) * CatchUp(aim.horizontalDamping, deltaTime);
            p.y += (goal.y - p.y) * CatchUp(aim.verticalDamping, deltaTime);
            rot = AimAt(pos, point, p, fov, aspect);
        }
        if (aim.targetMargin > 0) {
            rot = KeepInFrame(pos, rot, aimTarget->transform().position(), centre, aim.targetMargin,
                              fov, aspect);
        }
        if (aim.edgeMargin > 0) rot = KeepBodyInFrame(pos, rot, point, *aimTarget, aim.edgeMargin, fov, aspect);
    }
    placed_ = true;
    t.SetPosition(pos);
    t.SetRotation(rot);
}

void VirtualCamera::OnEnable() {
    placed_ = false;
    CameraBrain::Of(world()).Add(*this);
}

void VirtualCamera::OnDisable() {
    CameraBrain::Of(world()).Remove(*this);
}

GOBBLE_REGISTER(VirtualCamera) {
    GOBBLE_FIELD(priority);
    GOBBLE_FIELD(follow);
    GOBBLE_FIELD(lookAt);
    GOBBLE_FIELD(fieldOfView);
    GOBBLE_FIELD(blendIn);
    GOBBLE_FIELD(aim);
    GOBBLE_FIELD(followStage);
    GOBBLE_OP(SetPriority);
}

}  // namespace engine
