// Ray casts. Bullet's broadphase picks the colliders whose bounds the ray crosses; each is then met exactly
// (box, sphere, capsule), because Bullet's own convex ray tests miss or land off the surface on long thin
// boxes such as a track's ground.
#include <cmath>
#include <optional>

#include "platform/physics/PhysicsInternal.h"

namespace engine {

using physics_detail::BodyRec;
using physics_detail::ColliderRec;
using physics_detail::FromBt;
using physics_detail::Node;
using physics_detail::ToBt;

namespace {

// Rays longer than this are cut short (Bullet needs a finite segment).
constexpr float kMaxRayLength = 1e5f;

struct LocalHit {
    float t;
    btVector3 normal;  // in the shape's frame
};

// Where a ray from `o` along unit `d` (shape frame) first enters the shape. A ray that starts inside
// does not count: the collider contains the origin.
std::optional<LocalHit> RayBox(const btVector3& o, const btVector3& d, const btVector3& half) {
    float tEnter = -INFINITY, tExit = INFINITY;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = d[i] > 0 ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, t2);
    }
    if (axis < 0 || tEnter > tExit || tEnter < 0) return std::nullopt;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    return LocalHit{tEnter, n};
}

std::optional<LocalHit> RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r) {
    btVector3 oc = o - c;
    float b = oc.dot(d);
    float cc = oc.dot(oc) - r * r;
    if (cc <= 0) return std::nullopt;  // starts inside
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    return LocalHit{t, (o + d * t - c) / r};
}

// A capsule along `axis` with straight part from -h to +h: the nearest entry into its cylinder or caps.
std::optional<LocalHit> RayCapsule(const btVector3& o, const btVector3& d, int axis, float h, float r) {
    btVector3 a(0, 0, 0);
    a[axis] = 1;
    // Inside: closer to the core segment than the radius.
    float along = std::clamp(o[axis], -h, h);
    if ((o - a * along).length2() <= r * r) return std::nullopt;
    std::optional<LocalHit> best;
    auto take = [&](std::optional<LocalHit> hit) {
        if (hit && (!best || hit->t < best->t)) best = hit;
    };
    take(RaySphere(o, d, a * h, r));
    take(RaySphere(o, d, a * -h, r));
    btVector3 op = o - a * o[axis];
    btVector3 dp = d - a * d[axis];
    float qa = dp.dot(dp);
    if (qa > 1e-12f) {
        float qb = op.dot(dp);
        float qc = op.dot(op) - r * r;
        float disc = qb * qb - qa * qc;
        if (disc >= 0 && qc > 0) {
            float t = (-qb - std::sqrt(disc)) / qa;
            float at = o[axis] + d[axis] * t;
            if (t >= 0 && at >= -h && at <= h) take(LocalHit{t, (op + dp * t) / r});
        }
    }
    return best;
}

std::optional<LocalHit> RayShape(const btCollisionShape& shape, const btTransform& pose,
                                 const btVector3& from, const btVector3& dir) {
    btTransform inv = pose.inverse();
    btVector3 o = inv * from;
    btVector3 d = inv.getBasis() * dir;
    std::optional<LocalHit> hit;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = RayBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = RaySphere(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            hit = RayCapsule(o, d, cap.getUpAxis(), cap.getHalfHeight(), cap.getRadius());
            break;
        }
        default:
            return std::nullopt;
    }
    if (hit) hit->normal = pose.getBasis() * hit->normal;
    return hit;
}

struct RayQuery : btBroadphaseRayCallback {
    RayQuery(const btVector3& f, const btVector3& d, float len, uint32_t mask)
        : from(f), dir(d), reach(len), layerMask(mask) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = len;
    }
    btVector3 from, dir;
    float reach;
    uint32_t layerMask;
    float bestT = INFINITY;
    Collider* best = nullptr;
    btVector3 bestNormal{0, 1, 0};

    void Try(const ColliderRec& r, const btTransform& pose) {
        Collider* c = r.component;
        if (r.trigger || !physics_detail::Alive(c)) return;
        if (((layerMask >> (c->gameObject().layer & 31)) & 1u) == 0) return;
        auto hit = RayShape(*r.shape, pose, from, dir);
        // Ties go to the collider registered first, so the answer does not depend on tree order.
        if (!hit || hit->t > reach || hit->t > bestT) return;
        if (hit->t == bestT && best && physics_detail::Access::Rec(*best)->serial < r.serial) return;
        bestT = hit->t;
        best = c;
        bestNormal = hit->normal;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* node = obj ? static_cast<const Node*>(obj->getUserPointer()) : nullptr;
        if (!node || node->trigger) return true;
        if (node->kind == Node::Kind::Collider) {
            Try(*static_cast<const ColliderRec*>(node), obj->getWorldTransform());
        } else {
            for (const ColliderRec* r : static_cast<const BodyRec*>(node)->solids) {
                Try(*r, obj->getWorldTransform() * r->childLocal);
            }
        }
        return true;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask) {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
    Vec3 dir = direction / len;
    float reach = std::min(maxDistance, kMaxRayLength);
    impl_->Sync(false);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * reach);
    RayQuery q(from, ToBt(dir), reach, layerMask);
    impl_->broadphase.rayTest(from, to, q);
    if (!q.best) return std::nullopt;
    RaycastHit hit;
    hit.collider = q.best;
    hit.gameObject = &q.best->gameObject();
    hit.rigidbody = q.best->attachedRigidbody();
    hit.point = origin + dir * q.bestT;
    hit.normal = glm::normalize(FromBt(q.bestNormal));
    hit.distance = q.bestT;
    return hit;
}

}  // namespace engine
