/*
 * Each frame the active virtual cameras update, one is chosen, and its pose becomes the target;
 * with none active, the rendering camera's own pose does. A new choice starts a blend from the
 * last pose shown, provided that whatever that pose came from still exists. Shake is added to the
 * result, which is written to the rendering camera only while a virtual camera is chosen.
 */
#include "platform/camera/CameraBrain.h"

#include <algorithm>

#include "platform/camera/ImpulseListener.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {
constexpr const char* kMainCameraTag = "MainCamera";

CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
    return {math::Lerp(a.position, b.position, t), math::Slerp(a.rotation, b.rotation, t),
            math::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    // Dead references are cleared on the way. An item already listed keeps its place, which
    // matters because the order decides some ties.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (const Ref<T>& r : list) {
        if (r.get() == &item) return;
    }
    list.emplace_back(&item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}
}  // namespace

CameraBrain& CameraBrain::Of(World& world) {
    if (auto* b = world.GetSystem<CameraBrain>()) return *b;
    return world.AddSystem(std::make_unique<CameraBrain>(world));
}

void CameraBrain::Add(VirtualCamera& c) {
    AddOnce(cameras_, c);
}
void CameraBrain::Remove(VirtualCamera& c) {
    RemoveFrom(cameras_, c);
}
void CameraBrain::Add(Camera& c) {
    AddOnce(outputs_, c);
}
void CameraBrain::Remove(Camera& c) {
    RemoveFrom(outputs_, c);
}

Camera* CameraBrain::mainCamera() const {
    Camera* first = nullptr;
    for (const Ref<Camera>& r : outputs_) {
        Camera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag(kMainCameraTag)) return c;
        // Remembered as the fallback while the search goes on for a tagged camera.
        if (!first) first = c;
    }
    return first;
}

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& r : cameras_) {
        VirtualCamera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Of two cameras at priority 10 with stamps 3 and 7, the second wins. If the stamps are
        // equal too, the one listed earlier stays.
        if (!best || c->priority.value() > best->priority.value() ||
            (c->priority.value() == best->priority.value() && c->priority.stamp() > best->priority.stamp())) {
            best = c;
        }
    }
    return best;
}

void CameraBrain::AfterLateUpdate() {
    const float dt = world_.time().deltaTime;
    // Cameras may be enabled or disabled by one another's updates: walk a copy.
    std::vector<Ref<VirtualCamera>> active = cameras_;
    for (const Ref<VirtualCamera>& r : active) {
        if (VirtualCamera* c = r.get(); c && c->isActiveAndEnabled()) c->UpdateState(dt, aspect);
    }

    VirtualCamera* best = Choose();
    Camera* output = mainCamera();
    if (best != live_.get() || (!best && !hasPose_)) {
        // `source_` still holds last frame's origin here, so this test must come before it is
        // reassigned below. On the first frame there is no pose yet, and the view cuts to its
        // target.
        bool canBlend = hasPose_ && blendTime > 0 && !source_.expired();
        blending_ = canBlend;
        blendElapsed_ = 0;
        // This is the pose as last shown, even halfway through another blend, so an interrupted
        // blend carries on from where the view is, with its time starting over.
        blendFrom_ = pose_;
        live_ = Ref<VirtualCamera>(best);
    }
    if (best) {
        source_ = best->LifeToken();
    } else {
        source_ = output ? output->LifeToken() : std::weak_ptr<const void>();
    }

    CameraPose target = best ? best->pose() : output ? output->pose() : CameraPose{};
    if (blending_) {
        // Unscaled time lets a blend finish while the game is paused.
        blendElapsed_ += world_.time().unscaledDeltaTime;
        float t = std::min(1.0f, blendElapsed_ / blendTime);
        // The weight eases in and out: with a blendTime of 0.5 and 0.125 seconds elapsed, t is
        // 0.25 and the weight about 0.156. The target is read anew each frame, so a moving camera
        // is followed during the blend.
        pose_ = Mix(blendFrom_, target, t * t * (3 - 2 * t));
        if (t >= 1) blending_ = false;
    } else {
        pose_ = target;
    }
    hasPose_ = true;

    // During a blend the listener is taken from the camera being blended into, not the one being
    // left.
    GameObject* viewer = best ? &best->gameObject() : output ? &output->gameObject() : nullptr;
    if (ImpulseListener* listener = viewer ? viewer->GetComponent<ImpulseListener>() : nullptr) {
        if (listener->isActiveAndEnabled() && listener->gain != 0) {
            // The offset goes onto a pose computed afresh this frame, so shakes do not pile up
            // from frame to frame.
            pose_.position += ImpulseManager::Of(world_).DisplacementAt(pose_.position) * listener->gain;
        }
    }

    // The rendering camera follows the virtual one; with none live it stays where it was put.
    if (best && output) {
        output->transform().SetPosition(pose_.position);
        output->transform().SetRotation(pose_.rotation);
        output->fieldOfView = pose_.fieldOfView;
    }
}

}  // namespace engine
