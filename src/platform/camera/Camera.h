// The rendering camera (the scene's "MainCamera") and the pose the renderer draws from. While a virtual
// camera is live, the camera brain moves this camera; otherwise it stays where the scene or the game's
// own code puts it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

struct CameraPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    // Cleared to before the sky is drawn.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    CameraPose pose() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
