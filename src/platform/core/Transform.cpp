/*
 * Derives world position, rotation and scale from local values by walking the parent chain on each
 * call. SetPosition and SetRotation convert a world value into the parent's space, store it and
 * call Touch; a changed position also goes through Moved, which widens the ancestors' bounding
 * spheres where needed. SetParent reads the world pose before Reparent changes the chain and
 * writes it back afterwards if asked. Change stamps and mirror counts follow the same chain.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneTree.h"
#include "platform/core/World.h"

namespace engine {

namespace {
// A zero scale on an axis cannot be undone; that axis gives 0 instead of infinity or NaN.
Vec3 SafeDivide(Vec3 v, Vec3 s) {
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order: the ancestors first, from the root down, then this
// object's position, rotation and scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

glm::mat4 Transform::localMatrix() const {
    // The rotation's columns scaled, the position beside them.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    return glm::mat4(glm::vec4(r[0] * localScale_.x, 0), glm::vec4(r[1] * localScale_.y, 0),
                     glm::vec4(r[2] * localScale_.z, 0), glm::vec4(localPosition_, 1));
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 p) {
    const Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    const bool moved = local != localPosition_;
    localPosition_ = local;
    if (moved) Moved();
    Touch();
}

void Transform::SetRotation(Quat q) {
    q = glm::normalize(q);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    Touch();
}

// Joins two spheres, each with its centre in xyz and its radius in w; a negative w means empty.
// For radius 1 at x = 0 and x = 4, d is 4, the radius 3 and the centre x = 2, covering -1 to 5.
// The factor 1.0001 leaves room for rounding. d is not 0 at the division, since one of the
// containment tests has then returned.
Vec4 Transform::Enclose(Vec4 a, Vec4 b) {
    if (b.w < 0) return a;
    if (a.w < 0) return b;
    const Vec3 ab = Vec3(b) - Vec3(a);
    const float d = glm::length(ab);
    if (d + b.w <= a.w) return a;
    if (d + a.w <= b.w) return b;
    const float radius = (d + a.w + b.w) / 2;
    return Vec4(Vec3(a) + ab * ((radius - a.w) / d), radius * 1.0001f);
}

void Transform::Moved() {
    // A stale object's parent is stale too and makes its bounds again from the children as they are.
    if (!parent_ || boundsStale_) return;
    for (Transform* t = this; t->parent_ && !t->parent_->boundsStale_; t = t->parent_) {
        t->parent_->childMoved_ = true;
        Vec4& outer = t->parent_->bounds_;
        const Vec4 inner = t->placedBounds();
        // Still inside (the usual case for a part that sways or bobs): nothing above changes.
        const Vec3 gap = Vec3(inner) - Vec3(outer);
        // Inside means the centres are no further apart than the radii differ, compared squared:
        // outer 5, inner 1 and a gap of 3 give 9 <= 16.
        if (inner.w < 0 || (outer.w >= inner.w && glm::dot(gap, gap) <= (outer.w - inner.w) * (outer.w - inner.w)))
            return;
        outer = Enclose(outer, inner);
    }
}

// An ancestor's change affects this object's world pose too: with its own stamp 12 and a parent's
// 30, the result is 30.
uint64_t Transform::worldChangeStamp() const {
    uint64_t newest = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) newest = t->stamp_ > newest ? t->stamp_ : newest;
    return newest;
}

void Transform::AddMirror() {
    ++mirrors_;
    // mirrorsBelow_ includes the object's own mirrors, so the walk starts at this object and not
    // at its parent.
    for (Transform* t = this; t; t = t->parent_) ++t->mirrorsBelow_;
}

void Transform::RemoveMirror() {
    if (mirrors_ == 0) return;
    --mirrors_;
    for (Transform* t = this; t; t = t->parent_) --t->mirrorsBelow_;
}

void Transform::Queue() {
    owner_->world().sceneTree().QueueMoved(*this);
}

void Transform::TakeQueued(World& world, std::vector<Transform*>& out) {
    world.sceneTree().TakeMoved(out);
}

void Transform::Translate(Vec3 delta, Space space) {
    if (space == Space::Self) {
        SetPosition(position() + TransformDirection(delta));
    } else {
        SetPosition(position() + delta);
    }
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat r = math::FromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_->world().rootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    // IsChildOf is also true for the object itself, so this refuses self-parenting as well as a
    // cycle.
    if (newParent && newParent->IsChildOf(*this)) return false;
    // In its last hooks an object cannot leave the subtree being freed (it would be freed under a live
    // parent).
    if (owner_->freeing_) {
        Log::Warning("'" + owner_->name + "' is being destroyed: it cannot be moved");
        return false;
    }
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    owner_->world().sceneTree().Reparent(*this, newParent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent whose world scale is 4 becomes local 0.5.
        localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
    }
    if (parent_) parent_->MarkBoundsStale();
    Touch();
    parentingStamp_ = stamp_;
    return true;
}

// Matches direct children one path part at a time and takes the first of equal names, without
// going back to try another. An empty path gives this object, so "a/" finds the same as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->owner_->name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
