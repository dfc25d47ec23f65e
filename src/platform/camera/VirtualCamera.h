// A virtual camera: a way of looking at the scene that the camera brain shows when it has the highest
// priority of the active ones. Its follow stage keeps it at an offset from a target; its aim stage turns
// it so that a target sits at a chosen point of the screen, with a dead zone in which the target may move
// freely and a soft zone it is pulled out of, gently when damped.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/FieldCodec.h"

namespace engine {

class GameObject;

// A camera's priority. Every assignment (the same value again included, and the value read from scene
// data) is stamped, so that among active cameras of equal priority the one assigned last is shown.
class CameraPriority {
public:
    CameraPriority(int32_t value = 10) : value_(value), stamp_(NextStamp()) {}
    CameraPriority& operator=(int32_t value) {
        value_ = value;
        stamp_ = NextStamp();
        return *this;
    }
    operator int32_t() const { return value_; }
    int32_t value() const { return value_; }
    uint64_t stamp() const { return stamp_; }

private:
    static uint64_t NextStamp();
    int32_t value_;
    uint64_t stamp_;
};

template <>
struct FieldKindOf<CameraPriority> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldCodec<CameraPriority> {
    static Status Read(const Json& j, CameraPriority& out, LoadContext& ctx) {
        int32_t v = 0;
        if (auto err = FieldCodec<int32_t>::Read(j, v, ctx)) return err;
        out = v;
        return std::nullopt;
    }
    static Json Write(const CameraPriority& value, const WriteContext&) { return value.value(); }
};

// Where the look-at target should appear. Screen coordinates run 0..1 from the left and from the top.
struct AimStage {
    // Added to the look-at target's position, in the target's own frame.
    Vec3 trackedObjectOffset{0, 0, 0};
    float screenX = 0.5f;
    float screenY = 0.5f;
    // The target may move inside this rectangle around the screen point without the camera turning.
    float deadZoneWidth = 0;
    float deadZoneHeight = 0;
    // The target never leaves this rectangle; between it and the dead zone the camera catches up with the
    // damping below. Bias moves it off-centre (−1..1 of the room it has around the dead zone).
    float softZoneWidth = 0.8f;
    float softZoneHeight = 0.8f;
    float biasX = 0;
    float biasY = 0;
    // Seconds for the turn to catch up; 0 turns at once.
    float horizontalDamping = 0;
    float verticalDamping = 0;
    // When the tracked offset aims far from the look-at target, the target itself is still kept at least
    // this far (0..0.5 of the screen) inside every edge, the aimed point giving way; 0 lets it leave.
    float targetMargin = 0;
    // The look-at target's whole body (the boxes of its meshes) is kept at least this far (0..0.5 of the
    // screen) inside every edge even when the aimed screen point lies nearer an edge: a target framed at
    // the edge on purpose is still seen whole, however large it has grown. 0 leaves the aim as it is.
    float edgeMargin = 0;
    static void Describe(StructFields<AimStage>& f);
};

enum class FollowBinding {
    // The offset turns with the target's heading only (its yaw), so the camera stays level.
    LockToTargetWithWorldUp,
    // The offset is in world axes.
    WorldSpace,
    // The offset turns with the target's whole rotation.
    LockToTarget,
};

template <>
struct EnumNames<FollowBinding> {
    static constexpr std::array<std::string_view, 3> names{"LockToTargetWithWorldUp", "WorldSpace",
                                                           "LockToTarget"};
};

struct FollowStage {
    Vec3 followOffset{0, 0, -10};
    FollowBinding bindingMode = FollowBinding::LockToTargetWithWorldUp;
    // Seconds for the position to catch up; 0 follows at once.
    float damping = 0;
    // The offset grows with the target's scale above 1, so a grown target is filmed from proportionally
    // further away and fills the screen as it did at its first size; a smaller one keeps the offset.
    bool scaleWithTarget = false;
    static void Describe(StructFields<FollowStage>& f);
};

class VirtualCamera : public Component {
public:
    CameraPriority priority;
    // Empty targets are allowed: without a follow target the camera keeps its place, without a look-at
    // target its rotation.
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    float fieldOfView = 60;  // vertical, degrees
    // Seconds the switch to this camera takes; below 0 the brain's own blend time, 0 cuts.
    float blendIn = -1;
    AimStage aim;
    FollowStage followStage;

    void SetPriority(int32_t p) { priority = p; }
    // Whether the brain shows this camera now (blending into it counts).
    bool isLive() const;
    // The pose as last placed; its field of view is the lens's, widened for a screen narrower than the one
    // the views are laid out for (see FieldOfViewFor).
    CameraPose pose() const {
        return {transform().position(), transform().rotation(),
                shownFieldOfView_ > 0 ? shownFieldOfView_ : fieldOfView};
    }

    // Moves the camera's object to this frame's pose (the brain calls it for every active camera).
    void UpdateState(float deltaTime, float aspect);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool placed_ = false;  // placed once since it was enabled: damping applies from then on
    float shownFieldOfView_ = -1;
};

// Width / height of the screen the views are laid out for (a 9:16 phone held upright).
inline constexpr float kLayoutAspect = 9.0f / 16.0f;
// The vertical field of view (degrees) a lens of `fieldOfView` shows on a screen of `aspect`: the same on
// screens as wide as the layout's or wider, and on narrower ones widened to show the layout's width.
float FieldOfViewFor(float fieldOfView, float aspect);

// The rotation, without roll, that shows `point` at screen position `screen` (0..1 from left and top)
// from `position`, for a vertical field of view in degrees and an aspect of width / height.
Quat AimAt(Vec3 position, Vec3 point, Vec2 screen, float fieldOfView, float aspect);
// Where `point` appears on the screen of a camera at `position` and `rotation`; nothing when it is behind.
std::optional<Vec2> ScreenPoint(Vec3 position, const Quat& rotation, Vec3 point, float fieldOfView,
                                float aspect);

}  // namespace engine
