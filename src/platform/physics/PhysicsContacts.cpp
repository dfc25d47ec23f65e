// Contact delivery. After each step the touching collider pairs are read from Bullet's contact manifolds
// (pairs with at least one contact point), compared with the previous step's pairs, and the differences
// are delivered: trigger exits, then trigger and collision entries. Handlers may destroy or deactivate
// objects; every call is checked against what is still alive at that moment.
#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace engine {

using physics_detail::Access;
using physics_detail::Alive;
using physics_detail::BodyRec;
using physics_detail::ColliderRec;
using physics_detail::ContactPair;
using physics_detail::FromBt;
using physics_detail::Node;
using physics_detail::Touch;

namespace {

ColliderRec* Resolve(const btCollisionObject* object, int childIndex) {
    auto* node = static_cast<Node*>(object->getUserPointer());
    if (!node) return nullptr;
    if (node->kind == Node::Kind::Collider) return static_cast<ColliderRec*>(node);
    auto& solids = static_cast<BodyRec*>(node)->solids;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size()) {
        return solids[static_cast<size_t>(childIndex)];
    }
    return solids.empty() ? nullptr : solids.front();
}

bool OneCollider(const btCollisionObject* object) {
    auto* node = static_cast<const Node*>(object->getUserPointer());
    return !node || node->kind == Node::Kind::Collider ||
           static_cast<const BodyRec*>(node)->solids.size() <= 1;
}

struct Entry {
    ContactPair pair;
    bool enter;
    Collision forA, forB;  // collision entries only
};

Vec3 VelocityOf(const ColliderRec& r) {
    return r.body ? FromBt(r.body->stepStartVelocity) : Vec3(0);
}

// Delivers to the components of the collider's object, then of its body's object when that is another one.
// Stops as soon as either collider is no longer alive (a handler destroyed or hid it).
template <class Call>
void Deliver(Collider& self, Collider& other, Call&& call) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (RigidBody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) {
        targets[1] = &rb->gameObject();
    }
    for (GameObject* obj : targets) {
        if (!obj) continue;
        const size_t n = obj->components().size();
        for (size_t i = 0; i < n && i < obj->components().size(); ++i) {
            if (!Alive(&self) || !Alive(&other)) return;
            Component* c = obj->components()[i].get();
            if (Alive(c)) call(*c);
        }
    }
}

}  // namespace

void PhysicsSystem::Impl::DropPairsOf(uint64_t serial) {
    std::erase_if(pairs, [serial](const ContactPair& p) { return p.a == serial || p.b == serial; });
}

void PhysicsSystem::Impl::CollectAndDispatch() {
    std::vector<Touch>& touches = touchScratch;
    touches.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        // A collider, or a body of one solid, is the same collider at every point: it is looked up once.
        const bool oneEach = OneCollider(m->getBody0()) && OneCollider(m->getBody1());
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRec* r0 = Resolve(m->getBody0(), pt.m_index0);
            ColliderRec* r1 = Resolve(m->getBody1(), pt.m_index1);
            const int count = oneEach ? n : 1;
            if (r0 && r1 && r0 != r1) {
                const bool swapped = r1->serial < r0->serial;
                if (swapped) std::swap(r0, r1);
                Touch* last = touches.empty() ? nullptr : &touches.back();
                if (last && last->manifold == m && last->a == r0 && last->b == r1 &&
                    last->first + last->count == j) {
                    last->count += count;
                } else {
                    touches.push_back({r0->serial, r1->serial, r0, r1, m, j, count, swapped,
                                       static_cast<int>(touches.size())});
                }
            }
            j += count - 1;
        }
    }
    // By pair, and within a pair in the order the walk met its points.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        if (x.sa != y.sa) return x.sa < y.sa;
        if (x.sb != y.sb) return x.sb < y.sb;
        return x.order < y.order;
    });

    std::vector<ContactPair>& now = pairScratch;
    now.clear();
    std::vector<Entry> entries;
    size_t old = 0;
    for (size_t i = 0; i < touches.size();) {
        size_t end = i;
        while (end < touches.size() && touches[end].a == touches[i].a && touches[end].b == touches[i].b)
            ++end;
        ColliderRec& ra = *touches[i].a;
        ColliderRec& rb = *touches[i].b;
        const ContactPair key{ra.serial, rb.serial, {}, {}, ra.trigger || rb.trigger};
        while (old < pairs.size() && pairs[old] < key) {
            if (pairs[old].trigger) entries.push_back({std::move(pairs[old]), false, {}, {}});
            ++old;
        }
        if (old < pairs.size() && pairs[old].SameAs(key)) {
            // A pair that goes on keeps its handles: they name the same two components.
            now.push_back(std::move(pairs[old]));
            now.back().trigger = key.trigger;
            ++old;
        } else {
            ContactPair pair{ra.serial, rb.serial, Ref<Collider>(ra.component), Ref<Collider>(rb.component),
                             key.trigger};
            Entry e{pair, true, {}, {}};
            if (!pair.trigger) {
                Collider& ca = *ra.component;
                Collider& cb = *rb.component;
                e.forA = {&cb, &cb.gameObject(), cb.attachedRigidbody(), &ca, VelocityOf(rb) - VelocityOf(ra),
                          {}};
                e.forB = {&ca, &ca.gameObject(), ca.attachedRigidbody(), &cb, VelocityOf(ra) - VelocityOf(rb),
                          {}};
                for (size_t k = i; k < end; ++k) {
                    const Touch& t = touches[k];
                    for (int j = t.first; j < t.first + t.count; ++j) {
                        const btManifoldPoint& pt = t.manifold->getContactPoint(j);
                        // Bullet's normal points from the manifold's second object toward its first.
                        Vec3 n = FromBt(pt.m_normalWorldOnB);
                        Vec3 onFirst = FromBt(pt.getPositionWorldOnA());
                        Vec3 onSecond = FromBt(pt.getPositionWorldOnB());
                        float d = pt.getDistance();
                        if (!t.swapped) {
                            e.forA.contacts.push_back({onSecond, n, d});
                            e.forB.contacts.push_back({onFirst, -n, d});
                        } else {
                            e.forA.contacts.push_back({onFirst, -n, d});
                            e.forB.contacts.push_back({onSecond, n, d});
                        }
                    }
                }
            }
            now.push_back(pair);
            entries.push_back(std::move(e));
        }
        i = end;
    }
    for (; old < pairs.size(); ++old) {
        if (pairs[old].trigger) entries.push_back({std::move(pairs[old]), false, {}, {}});
    }
    // The new state stands before any handler runs: a handler that hides a collider drops its pairs.
    pairs.swap(now);
    if (entries.empty()) return;

    // Exits first (leaving one volume and entering the next in the same step reads in that order).
    std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return !e.enter; });
    for (Entry& e : entries) {
        Collider* a = e.pair.ca.get();
        Collider* b = e.pair.cb.get();
        if (!Alive(a) || !Alive(b)) continue;
        if (e.pair.trigger) {
            if (e.enter) {
                Deliver(*a, *b, [b](Component& c) { c.OnTriggerEnter(*b); });
                if (Alive(a) && Alive(b)) Deliver(*b, *a, [a](Component& c) { c.OnTriggerEnter(*a); });
            } else {
                Deliver(*a, *b, [b](Component& c) { c.OnTriggerExit(*b); });
                if (Alive(a) && Alive(b)) Deliver(*b, *a, [a](Component& c) { c.OnTriggerExit(*a); });
            }
        } else {
            Deliver(*a, *b, [&e](Component& c) { c.OnCollisionEnter(e.forA); });
            if (Alive(a) && Alive(b)) Deliver(*b, *a, [&e](Component& c) { c.OnCollisionEnter(e.forB); });
        }
    }
}

}  // namespace engine
