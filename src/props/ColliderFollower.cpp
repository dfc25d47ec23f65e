/*
 * Records at the start how its object stands to the parent, then rebuilds its world position,
 * rotation and scale from that record after each frame's updates. The record is not refreshed, so
 * a later move of this object by other code is overwritten. Without a parent at the start the
 * component disables itself.
 */
#include "props/ColliderFollower.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(ColliderFollower) {
    GOBBLE_FIELD(parent);
}

void ColliderFollower::Start() {
    if (!parent) {
        engine::Log::Warning("PARENT NULL");
        SetEnabled(false);
        return;
    }
    const engine::Transform& p = parent->transform();
    const engine::Quat back = glm::inverse(p.rotation());
    offset_ = back * (transform().position() - p.position());
    turn_ = back * transform().rotation();
    const engine::Vec3 ps = p.lossyScale();
    const engine::Vec3 own = transform().lossyScale();
    // An axis the parent has flattened to nothing keeps this object's own scale on it.
    for (int i = 0; i < 3; ++i) scaleRatio_[i] = ps[i] != 0 ? own[i] / ps[i] : 1;
}

void ColliderFollower::LateUpdate() {
    if (!parent || !parent->activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    const engine::Transform& p = parent->transform();
    engine::Transform& t = transform();
    t.SetPosition(p.position() + p.rotation() * offset_);
    t.SetRotation(p.rotation() * turn_);
    // With a parent scale of 2 and an own scale of 3 at the start, the ratio is 1.5; a parent
    // grown to 4 wants 6 here, which under an ancestor of scale 2 is a local 3.
    const engine::Vec3 want = p.lossyScale() * scaleRatio_;
    const engine::Vec3 above = t.parent() ? t.parent()->lossyScale() : engine::Vec3(1, 1, 1);
    engine::Vec3 local = t.localScale();
    for (int i = 0; i < 3; ++i) {
        // An axis flattened by the ancestor cannot be divided out, so it keeps its present local
        // scale.
        if (above[i] != 0) local[i] = want[i] / above[i];
    }
    t.SetLocalScale(local);
}
