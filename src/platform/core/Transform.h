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
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    // Both in one change, so a pose that moves and turns a part stamps it once.
    void SetLocalPositionAndRotation(Vec3 p, Quat q) {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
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

private:
    friend class SceneTree;
    friend void AttachDetached(GameObject& child, GameObject& parent);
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
    uint32_t queueSlot_ = 0;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
