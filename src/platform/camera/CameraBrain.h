// The camera brain: after every LateUpdate it shows the active virtual camera of highest priority (on a
// tie, the one whose priority was assigned last), blends briefly when that choice changes, adds the shakes
// its listener feels, moves the rendering camera there and keeps the pose for the renderer.
#pragma once

#include <memory>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/World.h"

namespace engine {

class GameObject;
class MeshRenderer;
class VirtualCamera;
struct OccluderChildIndexes;

class CameraBrain : public WorldService<CameraBrain> {
public:
    explicit CameraBrain(World& world);
    ~CameraBrain() override;

    // Real seconds a switch between cameras takes (unless the camera switched to has its own); 0 cuts. A
    // switch away from a camera that no longer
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

    // Objects the view must keep in sight (the runner): every shape that holds the camera or crosses the
    // line from the camera to the middle of one of them is faded to `occluderFade` at once, and comes back
    // over `occluderReturn` seconds after it is out of the way. The objects' own shapes never fade.
    void KeepInSight(GameObject& subject);
    float occluderFade = 0.2f;
    float occluderReturn = 0.3f;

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
    void FadeOccluders();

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
    float blendFromLook_ = 10;  // how far ahead the view blended from looked
    bool blending_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0.5f;
    std::vector<Ref<GameObject>> subjects_;
    std::vector<Ref<MeshRenderer>> faded_;  // shapes now below full opacity
    // The occluder walk's indexes of objects with many children (see CameraBrain.cpp).
    std::unique_ptr<OccluderChildIndexes> childIndexes_;
};

}  // namespace engine
