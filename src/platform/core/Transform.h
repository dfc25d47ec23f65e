// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;
class World;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local placement, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalPosition(Vec3 p) {
        const bool moved = p != localPosition_;
        localPosition_ = p;
        if (moved) Moved();
        Touch();
    }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    // Both in one change, so a pose that moves and turns a part stamps it once.
    void SetLocalPositionAndRotation(Vec3 p, Quat q) {
        const bool moved = p != localPosition_;
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
        if (moved) Moved();
        Touch();
    }
    void SetLocalScale(Vec3 s) {
        const bool moved = s != localScale_;
        localScale_ = s;
        if (moved) Moved();
        Touch();
    }
    void SetLocalEulerAngles(Vec3 degrees) {
        localRotation_ = math::FromEuler(degrees);
        Touch();
    }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(math::FromEuler(degrees)); }

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Translation * rotation * scale of the local placement, as one matrix: a walk down the hierarchy
    // multiplies these to have every object's world matrix in one step each.
    glm::mat4 localMatrix() const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Sets the parent (nullptr: a root). With worldPositionStays the world pose is kept, otherwise the
    // local placement is kept. Refuses to make an object its own ancestor.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    // A descendant by relative path "A/B/C" (inactive objects included), or nullptr.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;

    // Change stamps, so systems that mirror world poses (physics) look only at what moved. Every change of
    // a transform's local placement or parent takes a new value from one counter (main thread only).
    uint64_t changeStamp() const { return stamp_; }
    // The newest stamp on this transform and its ancestors: its world pose may have changed since a
    // moment `s` exactly when this is greater than `s`.
    uint64_t worldChangeStamp() const;
    // The counter's current value: every stamp given out so far is at most this.
    static uint64_t CurrentStamp() { return stampCounter_; }
    // The stamp of the latest re-parenting anywhere.
    static uint64_t LastParentingStamp() { return parentingStamp_; }

    // Mirrors: a system that copies scene state elsewhere (physics) counts the copies it keeps of this
    // object. A change of placement of a mirrored object or of one of its ancestors — or a call to
    // MirrorsChanged, for edits the system cannot see — queues the changed transform on its world once,
    // until the system takes the queue (TakeQueued). Objects with nothing mirrored at or below them are
    // never queued.
    void AddMirror();
    void RemoveMirror();
    int mirrors() const { return static_cast<int>(mirrors_); }
    // Mirrors on this object and all its descendants.
    int mirrorsBelow() const { return static_cast<int>(mirrorsBelow_); }
    void MirrorsChanged() {
        if (mirrorsBelow_ != 0 && !queued_) Queue();
    }
    // Hands over the transforms of `world` queued since the last call, each once, and empties the queue.
    // Freed objects are left out.
    static void TakeQueued(World& world, std::vector<Transform*>& out);

    // A sphere round what is drawn at and below this object, in its own axes (xyz the centre, w the radius;
    // a negative radius: nothing), made by the one system that needs it (the camera's occluder fade) so
    // that its walk skips whole subtrees far from what it looks for. The object's own placement does not
    // change it, so a part that only turns leaves it as it is. A child that moves or is scaled grows it
    // (and its ancestors') at once where the child no longer fits inside; it goes stale, to be made
    // again, when a child is linked under the object or a component is added to it. Whatever is stale
    // has stale ancestors, so marking stops at the first one already marked.
    bool boundsStale() const { return boundsStale_; }
    Vec4 bounds() const { return bounds_; }
    // The bounds in the parent's axes whichever way the object is turned: a sphere round its origin.
    Vec4 placedBounds() const {
        if (bounds_.w < 0) return bounds_;
        const Vec3 s = glm::abs(localScale_);
        return Vec4(localPosition_, (glm::length(Vec3(bounds_)) + bounds_.w) * std::max(std::max(s.x, s.y), s.z) * 1.0001f + 1e-4f);
    }
    // The smallest sphere round two spheres (a negative radius holds nothing).
    static Vec4 Enclose(Vec4 a, Vec4 b);
    void SetBounds(Vec4 sphere) {
        bounds_ = sphere;
        boundsStale_ = false;
    }
    void MarkBoundsStale() {
        for (Transform* t = this; t && !t->boundsStale_; t = t->parent_) t->boundsStale_ = t->childMoved_ = true;
    }
    // Whether a child's sphere may have changed (it moved, grew or was made again) since the system
    // cleared this, so an index it keeps of the children's spheres must be made again.
    bool childMoved() const { return childMoved_; }
    void ClearChildMoved() { childMoved_ = false; }

private:
    friend class SceneTree;
    friend void AttachDetached(GameObject& child, GameObject& parent);
    // The object's place or size in its parent changed: the parent's bounds grow round it.
    void Moved();
    void Touch() {
        stamp_ = ++stampCounter_;
        MirrorsChanged();
    }
    void Queue();
    inline static uint64_t stampCounter_ = 0;
    inline static uint64_t parentingStamp_ = 0;
    uint64_t stamp_ = 0;
    uint32_t mirrors_ = 0;
    uint32_t mirrorsBelow_ = 0;
    bool queued_ = false;
    bool boundsStale_ = true;
    bool childMoved_ = true;
    uint32_t queueSlot_ = 0;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Vec4 bounds_{0, 0, 0, -1};
};

}  // namespace engine
