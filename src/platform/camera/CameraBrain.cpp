#include "platform/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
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

// The largest factor by which an object's placement stretches any direction: translation * rotation *
// scale has no shear, so that is its largest scale (with a little room for rounding).
float Stretch(const Transform& t) {
    const Vec3 s = glm::abs(t.localScale());
    return std::max({s.x, s.y, s.z}) * 1.0001f;
}

// Makes the bounds of `t` and everything below it that is stale: every shape at and below it but the
// subjects' (inactive ones included, so that switching an object on needs no new bounds). A subject's
// subtree is never walked, so its bounds are never made: it stays stale, and marking its moving parts
// stops at once; an object that became a subject after its parent's bounds were made is only inside
// bounds larger than they need be.
void MakeBounds(Transform& t, const std::vector<const Transform*>& subjects) {
    if (!t.boundsStale()) return;
    Vec4 own(0, 0, 0, -1);
    for (const auto& c : t.gameObject().components()) {
        if (typeid(*c) == typeid(MeshRenderer))
            own = Transform::Enclose(own, Vec4(0, 0, 0, glm::length(static_cast<const MeshRenderer&>(*c).boxHalfSize())));
    }
    for (Transform* child : t.children()) {
        if (std::find(subjects.begin(), subjects.end(), child) != subjects.end()) continue;
        MakeBounds(*child, subjects);
        own = Transform::Enclose(own, child->placedBounds());
    }
    t.SetBounds(own);
}

// The world positions of every shape at and below an active object (`m` its world matrix) added up.
void SumShapeOrigins(const Transform& t, const glm::mat4& m, Vec3& sum, int& n) {
    for (const auto& c : t.gameObject().components()) {
        if (typeid(*c) == typeid(MeshRenderer)) {
            sum += Vec3(m[3]);
            ++n;
        }
    }
    for (const Transform* child : t.children()) {
        if (child->gameObject().activeSelf()) SumShapeOrigins(*child, m * child->localMatrix(), sum, n);
    }
}

// An object with this many children or more keeps an index of their spheres, so that the walk looks only
// at those that can reach the line instead of at every one.
constexpr size_t kIndexedChildren = 24;

// The index: the children's spheres (in the object's axes) by their centres along the axis they spread
// most along. Those much wider than the spread, or with no sphere yet, are looked at every time.
struct ChildIndex {
    uint64_t object = 0;  // the instance it was made for (a freed object's address may be reused)
    size_t count = 0;     // its number of children then
    int axis = 0;
    float reach = 0;  // the largest radius among the sorted
    std::vector<std::pair<float, uint32_t>> sorted;  // centre along the axis, child index
    std::vector<uint32_t> always;

    bool Fits(const Transform& t) const {
        return object == t.gameObject().instanceId() && count == t.children().size() && !t.childMoved() &&
               !t.boundsStale();
    }

    void Make(const Transform& t) {
        object = t.gameObject().instanceId();
        count = t.children().size();
        sorted.clear();
        always.clear();
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const Transform* child : t.children()) {
            const Vec4 b = child->placedBounds();
            if (child->boundsStale() || b.w < 0) continue;
            lo = glm::min(lo, Vec3(b));
            hi = glm::max(hi, Vec3(b));
        }
        const Vec3 spread = glm::max(hi - lo, Vec3(0));
        axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
        const float wide = std::max(spread[axis] / 8, 1e-3f);
        reach = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const Transform* child = t.children()[i];
            const Vec4 b = child->placedBounds();
            if (child->boundsStale()) {
                always.push_back(i);
            } else if (b.w >= 0) {
                if (b.w > wide) {
                    always.push_back(i);
                } else {
                    sorted.emplace_back(b[axis], i);
                    reach = std::max(reach, b.w);
                }
            }
        }
        std::sort(sorted.begin(), sorted.end());
    }

    // The children whose spheres can meet the span [lo, hi] along the axis, in hierarchy order.
    void Near(float lo, float hi, std::vector<uint32_t>& out) const {
        out = always;
        const float margin = reach * 1.001f + 1e-3f;
        auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(lo - margin, uint32_t{0}));
        for (; it != sorted.end() && it->first <= hi + margin; ++it) out.push_back(it->second);
        std::sort(out.begin(), out.end());
    }
};

// Every active shape outside the subjects that the segment from the camera to a subject's middle passes
// through, in hierarchy order. The walk carries each object's world matrix down with it and goes into a
// child only when the segment comes near the sphere round everything below it, so the far parts of the
// scene cost one distance each at their top; a shape near the segment takes the exact test in its own
// axes (which walks its ancestors).
struct OccluderWalk {
    Vec3 from;
    const std::vector<Vec3>& middles;
    const std::vector<const Transform*>& subjects;
    std::vector<MeshRenderer*>& inWay;
    std::unordered_map<const Transform*, ChildIndex>& indexes;

    // Whether the segment from `from` to `to` comes within `radius` of `centre`.
    static bool Near(Vec3 from, Vec3 to, Vec3 centre, float radius) {
        const Vec3 along = to - from;
        const float length2 = glm::dot(along, along);
        const float t = length2 > 0 ? std::clamp(glm::dot(centre - from, along) / length2, 0.0f, 1.0f) : 0.0f;
        const Vec3 gap = from + along * t - centre;
        return glm::dot(gap, gap) <= radius * radius;
    }

    bool NearAny(Vec3 centre, float radius) const {
        for (const Vec3& middle : middles) {
            if (Near(from, middle, centre, radius)) return true;
        }
        return false;
    }

    // Whether the walk goes into `t`, whose parent's world matrix is `parent` and stretches at most by
    // `stretch`: always when its bounds are not known (below a subject).
    bool Worth(const Transform& t, const glm::mat4& parent, float stretch) const {
        if (std::find(subjects.begin(), subjects.end(), &t) != subjects.end()) return false;
        if (t.boundsStale()) return true;
        const Vec4 placed = t.placedBounds();
        return placed.w >= 0 && NearAny(Vec3(parent * Vec4(Vec3(placed), 1)), placed.w * stretch);
    }

    void Visit(GameObject& obj, const glm::mat4& parent, float parentStretch) {
        const Transform& t = obj.transform();
        const glm::mat4 m = parent * t.localMatrix();
        const float stretchBelow = parentStretch * Stretch(t);
        for (const auto& c : obj.components()) {
            // The exact type: no kind of shape is derived from it, and a type look-up is cheaper than a cast.
            if (typeid(*c) != typeid(MeshRenderer)) continue;
            auto* shape = static_cast<MeshRenderer*>(c.get());
            // A sphere round the shape's box: the box's half diagonal stretched by the matrix at most by
            // the length of its columns together, with a little room for rounding.
            const float stretch = std::sqrt(glm::dot(Vec3(m[0]), Vec3(m[0])) + glm::dot(Vec3(m[1]), Vec3(m[1])) +
                                            glm::dot(Vec3(m[2]), Vec3(m[2])));
            const float radius = glm::length(shape->boxHalfSize()) * stretch * 1.01f + 1e-3f;
            // The exact test in the shape's own axes, by the matrix the walk has (one flattened to no
            // thickness has no inverse and takes the test by its transform).
            bool haveInverse = false, flat = false;
            glm::mat4 inverse;
            for (const Vec3& middle : middles) {
                if (!Near(from, middle, Vec3(m[3]), radius)) continue;
                if (!haveInverse) {
                    haveInverse = true;
                    flat = !(std::abs(glm::determinant(glm::mat3(m))) > 1e-12f);
                    if (!flat) inverse = glm::inverse(m);
                }
                const bool crosses = flat ? shape->CrossesSegment(from, middle)
                                          : shape->CrossesLocalSegment(Vec3(inverse * Vec4(from, 1)),
                                                                       Vec3(inverse * Vec4(middle, 1)));
                if (crosses) {
                    inWay.push_back(shape);
                    break;
                }
            }
        }
        const std::vector<Transform*>& children = t.children();
        if (children.size() >= kIndexedChildren && !t.boundsStale()) {
            // The line in the object's own axes, if it has them (one flattened to no thickness looks at
            // every child).
            if (std::abs(glm::determinant(glm::mat3(m))) > 1e-12f) {
                ChildIndex& index = indexes[&t];
                if (!index.Fits(t)) {
                    index.Make(t);
                    obj.transform().ClearChildMoved();
                }
                const glm::mat4 inverse = glm::inverse(m);
                const float a = (inverse * Vec4(from, 1))[index.axis];
                float lo = a, hi = a;
                for (const Vec3& middle : middles) {
                    const float b = (inverse * Vec4(middle, 1))[index.axis];
                    lo = std::min(lo, b);
                    hi = std::max(hi, b);
                }
                std::vector<uint32_t> near;
                index.Near(lo, hi, near);
                for (uint32_t i : near) {
                    Transform* child = children[i];
                    if (child->gameObject().activeSelf() && Worth(*child, m, stretchBelow))
                        Visit(child->gameObject(), m, stretchBelow);
                }
                return;
            }
        }
        for (Transform* child : children) {
            if (child->gameObject().activeSelf() && Worth(*child, m, stretchBelow))
                Visit(child->gameObject(), m, stretchBelow);
        }
    }
};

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

struct OccluderChildIndexes {
    std::unordered_map<const Transform*, ChildIndex> map;
    unsigned sweep = 0;
};

CameraBrain::CameraBrain(World& world) : world_(world) {}
CameraBrain::~CameraBrain() = default;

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
        glm::mat4 placed = r->transform().localMatrix();
        for (const Transform* up = r->transform().parent(); up; up = up->parent()) placed = up->localMatrix() * placed;
        SumShapeOrigins(r->transform(), placed, sum, n);
        if (n == 0) continue;
        middles.push_back(sum / static_cast<float>(n));
        roots.push_back(&r->transform());
    }
    std::vector<MeshRenderer*> inWay;
    if (!middles.empty()) {
        if (!childIndexes_) childIndexes_ = std::make_unique<OccluderChildIndexes>();
        // Indexes of objects gone since are dropped now and then.
        if (++childIndexes_->sweep % 600 == 0) childIndexes_->map.clear();
        OccluderWalk walk{pose_.position, middles, roots, inWay, childIndexes_->map};
        const glm::mat4 identity(1.0f);
        for (Transform* root : world_.rootTransforms()) {
            if (!root->gameObject().activeInHierarchy()) continue;
            if (std::find(roots.begin(), roots.end(), root) == roots.end()) MakeBounds(*root, roots);
            if (walk.Worth(*root, identity, 1.0f)) walk.Visit(root->gameObject(), identity, 1.0f);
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
