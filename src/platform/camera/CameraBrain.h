// The camera brain: after every LateUpdate it shows the active virtual camera of highest priority (on a
// tie, the one whose priority was assigned last), blends briefly when that choice changes, adds the shakes
// its listener feels, moves the rendering camera there and keeps the pose for the renderer.
#pragma once

#include <memory>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/World.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public WorldSystem {
public:
    explicit CameraBrain(World& world) : world_(world) {}
    static CameraBrain& Of(World& world);

    // Real seconds a switch between cameras takes; 0 cuts. A switch away from a camera that no longer
    // exists (its scene was unloaded) always cuts.
    float blendTime = 0.5f;
    // Width / height of the screen the cameras frame for; the app sets it from its window.
    float aspect = 9.0f / 16.0f;

    // What the renderer draws from this frame.
    const CameraPose& pose() const { return pose_; }
    // Whether a camera has posed yet (before that, pose() is the default one).
    bool hasPose() const { return hasPose_; }
    // The camera shown (or being blended into); nullptr when no virtual camera is active.
    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // The rendering camera: the first active one tagged "MainCamera", else the first active one.
    Camera* mainCamera() const;

    SystemPhase phase() const override { return SystemPhase::Cameras; }
    void AfterLateUpdate() override;

private:
    friend class VirtualCamera;
    friend class Camera;
    void Add(VirtualCamera& c);
    void Remove(VirtualCamera& c);
    void Add(Camera& c);
    void Remove(Camera& c);
    VirtualCamera* Choose() const;

    World& world_;
    std::vector<Ref<VirtualCamera>> cameras_;  // enabled ones, in the order they were enabled
    std::vector<Ref<Camera>> outputs_;
    Ref<VirtualCamera> live_;
    // Whatever the view came from last frame (the live camera, or the rendering camera when none was
    // live); a blend needs it to still exist.
    std::weak_ptr<const void> source_;
    bool hasPose_ = false;
    CameraPose pose_;
    CameraPose blendFrom_;
    bool blending_ = false;
    float blendElapsed_ = 0;
};

}  // namespace engine
