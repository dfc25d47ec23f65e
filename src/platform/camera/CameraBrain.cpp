#include "platform/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/camera/ImpulseListener.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/fx/MeshRenderer.h"

namespace engine {

namespace {
constexpr const char* kMainCameraTag = "MainCamera";

// Halfway through a blend each end's look point (the point straight ahead at its distance) is mixed, and
// the mixed position looks at it: what either camera frames stays near the middle of the view instead of
// swinging out of it as position and rotation turn apart.
CameraPose Mix(const CameraPose& a, float aLook, const CameraPose& b, float bLook, float t) {
    CameraPose out{math::Lerp(a.position, b.position, t), math::Slerp(a.rotation, b.rotation, t),
                   math::Lerp(a.fieldOfView, b.fieldOfView, t)};
    const Vec3 look = math::Lerp(a.position + a.rotation * Vec3(0, 0, aLook),
                                 b.position + b.rotation * Vec3(0, 0, bLook), t);
    const Vec3 dir = look - out.position;
    if (t > 0 && t < 1 && glm::length(dir) > 1e-3f && std::abs(glm::normalize(dir).y) < 0.99f)
        out.rotation = AimAt(out.position, look, Vec2(0.5f), out.fieldOfView, 1.0f);
    return out;
}

// How far ahead a camera's subject is: its look-at target's distance, else a few metres.
float LookDistance(const VirtualCamera* c, const CameraPose& pose) {
    constexpr float kNoTarget = 10;
    const GameObject* target = c ? c->lookAt.get() : nullptr;
    if (!target) return kNoTarget;
    const float d = glm::length(target->transform().position() - pose.position);
    return d > 0.5f ? d : kNoTarget;
}

// Every active shape outside the subjects that the segment from the camera to a subject's middle passes
// through, in hierarchy order. The walk carries each object's world matrix down with it, so a shape far
// from the segment costs one distance against its bounding sphere, and only a shape near it takes the
// exact test in its own axes (which walks its ancestors).
struct OccluderWalk {
    Vec3 from;
    const std::vector<Vec3>& middles;
    const std::vector<const Transform*>& subjects;
    std::vector<MeshRenderer*>& inWay;

    // Whether the segment from `from` to `to` comes within `radius` of `centre`.
    static bool Near(Vec3 from, Vec3 to, Vec3 centre, float radius) {
        const Vec3 along = to - from;
        const float length2 = glm::dot(along, along);
        const float t = length2 > 0 ? std::clamp(glm::dot(centre - from, along) / length2, 0.0f, 1.0f) : 0.0f;
        const Vec3 gap = from + along * t - centre;
        return glm::dot(gap, gap) <= radius * radius;
    }

    void Visit(GameObject& obj, const glm::mat4& parent) {
        const Transform& t = obj.transform();
        if (std::find(subjects.begin(), subjects.end(), &t) != subjects.end()) return;
        const glm::mat4 m = parent * t.localMatrix();
        for (const auto& c : obj.components()) {
            // The exact type: no kind of shape is derived from it, and a type look-up is cheaper than a cast.
            if (typeid(*c) != typeid(MeshRenderer)) continue;
            auto* shape = static_cast<MeshRenderer*>(c.get());
            // A sphere round the shape's box: the box's half diagonal stretched by the matrix at most by
            // the length of its columns together, with a little room for rounding.
            const float stretch = std::sqrt(glm::dot(Vec3(m[0]), Vec3(m[0])) + glm::dot(Vec3(m[1]), Vec3(m[1])) +
                                            glm::dot(Vec3(m[2]), Vec3(m[2])));
            const float radius = glm::length(shape->boxHalfSize()) * stretch * 1.01f + 1e-3f;
            for (const Vec3& middle : middles) {
                if (Near(from, middle, Vec3(m[3]), radius) && shape->CrossesSegment(from, middle)) {
                    inWay.push_back(shape);
                    break;
                }
            }
        }
        for (Transform* child : t.children()) {
            if (child->gameObject().activeSelf()) Visit(child->gameObject(), m);
        }
    }
};

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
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
        if (!first) first = c;
    }
    return first;
}

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& r : cameras_) {
        VirtualCamera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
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
        blendDuration_ = best && best->blendIn >= 0 ? best->blendIn : blendTime;
        bool canBlend = hasPose_ && blendDuration_ > 0 && !source_.expired();
        blending_ = canBlend;
        blendElapsed_ = 0;
        blendFrom_ = pose_;
        blendFromLook_ = LookDistance(live_.get(), pose_);
        live_ = Ref<VirtualCamera>(best);
    }
    if (best) {
        source_ = best->LifeToken();
    } else {
        source_ = output ? output->LifeToken() : std::weak_ptr<const void>();
    }

    CameraPose target = best ? best->pose() : output ? output->pose() : CameraPose{};
    if (blending_) {
        blendElapsed_ += world_.time().unscaledDeltaTime;
        float t = std::min(1.0f, blendElapsed_ / blendDuration_);
        pose_ = Mix(blendFrom_, blendFromLook_, target, LookDistance(best, target), t * t * (3 - 2 * t));
        if (t >= 1) blending_ = false;
    } else {
        pose_ = target;
    }
    hasPose_ = true;

    GameObject* viewer = best ? &best->gameObject() : output ? &output->gameObject() : nullptr;
    if (ImpulseListener* listener = viewer ? viewer->GetComponent<ImpulseListener>() : nullptr) {
        if (listener->isActiveAndEnabled() && listener->gain != 0) {
            pose_.position += ImpulseManager::Of(world_).DisplacementAt(pose_.position) * listener->gain;
        }
    }

    FadeOccluders();

    // The rendering camera follows the virtual one; with none live it stays where it was put.
    if (best && output) {
        output->transform().SetPosition(pose_.position);
        output->transform().SetRotation(pose_.rotation);
        output->fieldOfView = pose_.fieldOfView;
    }
}

}  // namespace engine

namespace engine {

void CameraBrain::KeepInSight(GameObject& subject) {
    AddOnce(subjects_, subject);
}

void CameraBrain::FadeOccluders() {
    std::erase_if(subjects_, [](const Ref<GameObject>& r) { return !r; });
    std::erase_if(faded_, [](const Ref<MeshRenderer>& r) { return !r; });
    // The middle of each subject's shapes, seen from the camera.
    std::vector<Vec3> middles;
    std::vector<const Transform*> roots;
    for (const Ref<GameObject>& r : subjects_) {
        if (!r->activeInHierarchy()) continue;
        Vec3 sum(0);
        int n = 0;
        for (const MeshRenderer* m : r->GetComponentsInChildren<MeshRenderer>()) {
            sum += m->transform().position();
            ++n;
        }
        if (n == 0) continue;
        middles.push_back(sum / static_cast<float>(n));
        roots.push_back(&r->transform());
    }
    std::vector<MeshRenderer*> inWay;
    if (!middles.empty()) {
        OccluderWalk walk{pose_.position, middles, roots, inWay};
        for (Transform* root : world_.rootTransforms()) {
            if (root->gameObject().activeInHierarchy()) walk.Visit(root->gameObject(), glm::mat4(1.0f));
        }
    }
    const float dt = world_.time().unscaledDeltaTime;
    const float rise = occluderReturn > 0 ? dt / occluderReturn : 1.0f;
    for (const Ref<MeshRenderer>& r : faded_) {
        if (std::find(inWay.begin(), inWay.end(), r.get()) != inWay.end()) continue;
        r->occlusionFade = std::min(1.0f, r->occlusionFade + rise * (1 - occluderFade));
    }
    std::erase_if(faded_, [](const Ref<MeshRenderer>& r) { return r->occlusionFade >= 1; });
    for (MeshRenderer* m : inWay) {
        m->occlusionFade = std::min(m->occlusionFade, occluderFade);
        AddOnce(faded_, *m);
    }
}

}  // namespace engine
