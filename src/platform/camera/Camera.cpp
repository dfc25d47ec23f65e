/*
 * Enters the camera in the world's camera brain while it is enabled, and builds its pose from the
 * object's transform and the camera's field of view.
 */
#include "platform/camera/Camera.h"

#include "platform/camera/CameraBrain.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"

namespace engine {

CameraPose Camera::pose() const {
    return {transform().position(), transform().rotation(), fieldOfView};
}

void Camera::OnEnable() {
    CameraBrain::Of(world()).Add(*this);
}

void Camera::OnDisable() {
    CameraBrain::Of(world()).Remove(*this);
}

GOBBLE_REGISTER(Camera) {
    GOBBLE_FIELD(fieldOfView);
    GOBBLE_FIELD(nearClip);
    GOBBLE_FIELD(farClip);
    GOBBLE_FIELD(backgroundColor);
}

}  // namespace engine
