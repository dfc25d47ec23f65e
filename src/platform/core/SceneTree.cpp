/*
 * Holds the world's objects and hierarchy, and turns changes of visibility, parent or build into
 * Awake, OnEnable and OnDisable calls. objects_ owns the objects, while roots_ and the children
 * lists only point at them. Showing goes through RunEnablePasses, which collects a subtree's
 * components, wakes them and then makes them live; hiding walks the subtree and undoes the live
 * state. Hooks can change the tree while a pass runs, so flags are set before each hook and tested
 * again after it.
 */
#include "platform/core/SceneTree.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/World.h"

namespace engine {

SceneTree::~SceneTree() {
    Clear();
}

void SceneTree::ForgetSequences() {
    for (auto& o : objects_) {
        for (auto& c : o->components_) {
            c->sequences_.clear();
            c->routineSequences_.clear();
        }
    }
}

void SceneTree::Clear() {
    ForgetSequences();
    roots_.clear();
    objects_.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Hierarchy

GameObject& SceneTree::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(world_, std::move(name));
    GameObject& ref = *obj;
    ref.adopted_ = true;
    objects_.push_back(std::move(obj));
    if (parent) {
        LinkChild(ref, *parent);
    } else {
        roots_.push_back(&ref.transform_);
    }
    return ref;
}

// Only appends, so the child must not already be in roots_ or in another parent's children; moving
// a linked object is Reparent's work.
void SceneTree::LinkChild(GameObject& child, Transform& parent) {
    child.transform_.parent_ = &parent;
    parent.children_.push_back(&child.transform_);
    JoinParent(child, &parent);
    parent.MarkBoundsStale();
    // A new child is a change of parenting too: bindings by path (animators) look again.
    Transform::parentingStamp_ = ++Transform::stampCounter_;
}

void SceneTree::JoinParent(GameObject& obj, Transform* parent) {
    if (parent && parent->owner_->destroying_ && !obj.destroying_) MarkDestroying(obj);
}

void SceneTree::Adopt(std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots,
                      Transform* parent) {
    GameCallScope guard(world_);
    // The whole build is owned first and its roots linked next, so an Awake in the passes below
    // finds the complete hierarchy.
    for (auto& o : objects) {
        o->adopted_ = true;
        objects_.push_back(std::move(o));
    }
    for (GameObject* r : roots) {
        if (parent) {
            LinkChild(*r, *parent);
        } else {
            roots_.push_back(&r->transform_);
        }
    }
    RunEnablePasses(roots);
}

void SceneTree::Reparent(Transform& t, Transform* newParent) {
    GameObject& obj = *t.owner_;
    // Read before the links change, because OnSetActive compares it with the state after the move.
    bool was = obj.activeInHierarchy();
    auto& oldList = t.parent_ ? t.parent_->children_ : roots_;
    std::erase(oldList, &t);
    // The mirrors below move with the subtree.
    for (Transform* a = t.parent_; a; a = a->parent_) a->mirrorsBelow_ -= t.mirrorsBelow_;
    t.parent_ = newParent;
    // With a count of 3 in the subtree, the old ancestors lose 3 and the new ones gain 3; an
    // ancestor common to both ends unchanged.
    for (Transform* a = newParent; a; a = a->parent_) a->mirrorsBelow_ += t.mirrorsBelow_;
    if (newParent) {
        newParent->children_.push_back(&t);
    } else if (obj.adopted_) {
        roots_.push_back(&t);
    }
    // Whether the object dies is decided by where it is: moved under a dying object it dies with it;
    // moved out from under one (and not destroyed itself) it lives on as an ordinary object.
    bool parentDying = newParent && newParent->owner_->destroying_;
    if (parentDying) {
        // Dying without a destroy request of its own means the object was marked only through an
        // ancestor, so leaving that ancestor revives it. Revive runs its own enable passes, hence
        // the early return.
        JoinParent(obj, newParent);
    } else if (obj.destroying_ && !obj.destroyRequested_ && obj.adopted_) {
        GameCallScope guard(world_);
        Revive(obj);
        return;
    }
    if (obj.adopted_) OnSetActive(obj, was);
}

// Clears the marks on the whole subtree before any hook runs, because MakeNotLive skips OnDisable
// while the object is still dying.
void SceneTree::Revive(GameObject& obj) {
    std::vector<Component*> revived;
    ClearDying(obj, revived);
    // While it was dying its activation changes ran no hooks: bring each component in line with where it
    // is now.
    for (Component* c : revived) {
        if (!c->live_ || c->destroyRequested_) continue;
        if (!c->gameObject_->activeInHierarchy()) {
            MakeNotLive(*c, true);
        } else {
            // Still live, so it needs its place in the hook lists back but no second OnEnable.
            hooks_.Schedule(*c);
        }
    }
    // Catches components that are not live, such as those added while the object was dying; live
    // ones are skipped.
    if (obj.activeInHierarchy()) RunEnablePasses({&obj});
}

void SceneTree::ClearDying(GameObject& obj, std::vector<Component*>& revived) {
    // A descendant with a destroy of its own still dies, and so does everything under it.
    if (obj.destroyRequested_) return;
    obj.destroying_ = false;
    for (auto& c : obj.components_) revived.push_back(c.get());
    for (Transform* child : obj.transform_.children_) ClearDying(*child->owner_, revived);
}

// The transform must not be queued already, or it would hold two entries. The slot is its index in
// moved_, so the third one queued gets 2 and its entry can be nulled without shifting the others.
void SceneTree::QueueMoved(Transform& t) {
    t.queued_ = true;
    t.queueSlot_ = static_cast<uint32_t>(moved_.size());
    moved_.push_back(&t);
}

void SceneTree::TakeMoved(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : moved_) {
        if (!t) continue;
        t->queued_ = false;
        out.push_back(t);
    }
    moved_.clear();
}

// Parents come before children, and hidden or dying objects are included, unlike in
// CollectActiveComponents.
void SceneTree::PreOrder(GameObject& obj, std::vector<GameObject*>& out) const {
    out.push_back(&obj);
    for (Transform* child : obj.transform_.children_) PreOrder(*child->owner_, out);
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle

void SceneTree::CollectActiveComponents(GameObject& obj, std::vector<Component*>& out) const {
    // A hidden or dying object cuts off its whole subtree, even children that are themselves set
    // active.
    if (!obj.activeSelf_ || obj.destroying_) return;
    for (auto& c : obj.components_) out.push_back(c.get());
    for (Transform* child : obj.transform_.children_) CollectActiveComponents(*child->owner_, out);
}

void SceneTree::RunEnablePasses(const std::vector<GameObject*>& roots) {
    GameCallScope guard(world_);
    // Every creation hook of the build (or of the shown subtree) runs before any enable hook.
    std::vector<Component*> comps;
    for (GameObject* r : roots) {
        if (r->activeInHierarchy()) CollectActiveComponents(*r, comps);
    }
    // An Awake may hide or destroy objects later in the list, so each one is tested at its turn. A
    // disabled component still gets its Awake, but no OnEnable below.
    for (Component* c : comps) {
        GameObject& o = *c->gameObject_;
        if (!c->awoken_ && !o.destroying_ && o.activeInHierarchy()) {
            c->awoken_ = true;
            c->Awake();
        }
    }
    // The live_ test skips components that a nested pass, started by one of the Awake calls, has
    // already enabled.
    for (Component* c : comps) {
        GameObject& o = *c->gameObject_;
        if (c->awoken_ && c->enabled_ && !c->live_ && !o.destroying_ && o.activeInHierarchy()) MakeLive(*c);
    }
}

void SceneTree::OnSetActive(GameObject& obj, bool wasActiveInHierarchy) {
    GameCallScope guard(world_);
    bool now = obj.activeInHierarchy();
    // Changing an object under a hidden parent gives false before and after, so no hook runs.
    if (now == wasActiveInHierarchy || obj.destroying_) return;
    if (now) {
        RunEnablePasses({&obj});
        return;
    }
    std::vector<Ref<GameObject>> subtree;
    {
        std::vector<GameObject*> all;
        PreOrder(obj, all);
        subtree.reserve(all.size());
        for (GameObject* o : all) subtree.emplace_back(o);
    }
    // A disable hook may add or remove components and children, or show an object of the subtree again
    // (shown again, or moved under an active parent, it has been enabled anew: the walk leaves it be).
    for (auto& ref : subtree) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Walked by index with the size read each time, since a hook that adds a component may
        // reallocate the vector.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (o->activeInHierarchy()) break;
            Component& c = *o->components_[i];
            MakeNotLive(c, false);
            // Called here because MakeNotLive returns early for a component that is not live,
            // which would leave its sequences running.
            world_.scheduler().Kill(c);
        }
    }
}

void SceneTree::OnComponentAttached(Component& c) {
    GameCallScope guard(world_);
    GameObject& o = *c.gameObject_;
    // On a hidden object Awake waits for RunEnablePasses, when the object is first shown.
    if (o.destroying_ || !o.activeInHierarchy()) return;
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && !c.live_ && !o.destroying_ && o.activeInHierarchy()) MakeLive(c);
}

void SceneTree::OnComponentEnabled(Component& c, bool on) {
    GameCallScope guard(world_);
    GameObject& o = *c.gameObject_;
    if (on) {
        // Before Awake only the enabled state counts; RunEnablePasses makes the component live
        // later.
        if (c.awoken_ && !c.live_ && !c.destroyRequested_ && !o.destroying_ && o.activeInHierarchy())
            MakeLive(c);
    } else {
        // Disabling a component leaves its sequences running, whereas hiding its object ends them.
        MakeNotLive(c, false);
    }
}

void SceneTree::MakeLive(Component& c) {
    if (c.destroyRequested_) return;
    // Set before the hook, so enabling the component again from within OnEnable does nothing.
    c.live_ = true;
    c.OnEnable();
    // OnEnable may have disabled or destroyed the component; scheduling it then would put a
    // component that is not live on the hook lists.
    if (!c.live_ || c.gameObject_->destroying_ || c.destroyRequested_) return;
    hooks_.Schedule(c);
}

void SceneTree::MakeNotLive(Component& c, bool killSequences) {
    // A destroyed component keeps its last disable for the end-of-frame free.
    if (!c.live_ || c.destroyRequested_) return;
    // Cleared before OnDisable, so a nested disable returns at the test above.
    c.live_ = false;
    hooks_.Remove(c);
    if (!c.gameObject_->destroying_) c.OnDisable();
    if (killSequences) world_.scheduler().Kill(c);
}

// ---------------------------------------------------------------------------------------------------------
// Finding objects

namespace {
template <class Pred>
GameObject* FindFirst(const std::vector<Transform*>& roots, Pred&& pred) {
    // Roots and children are pushed in reverse so that the first is popped first. With roots A and
    // B, and C and D under A, the visit order is A, C, D, B.
    std::vector<Transform*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& o = t->gameObject();
        if (!o.activeSelf() || o.destroying()) continue;
        if (pred(o)) return &o;
        const auto& kids = t->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}
}  // namespace

GameObject* SceneTree::Find(std::string_view name) const {
    return FindFirst(roots_, [&](GameObject& o) { return o.name == name; });
}

GameObject* SceneTree::FindWithTag(std::string_view tag) const {
    return FindFirst(roots_, [&](GameObject& o) { return o.tag == tag; });
}

std::vector<GameObject*> SceneTree::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // The predicate returns false even on a match, so the walk covers every active object.
    FindFirst(roots_, [&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

// "A/B/C" looks for a root named A and passes "B/C" to its Find. Where roots share a name, the
// next is tried if the rest is not found under the first. Unlike Find, it does not skip hidden
// roots.
GameObject* SceneTree::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* r : roots_) {
        if (r->owner_->name != first || r->owner_->destroying_) continue;
        if (slash == std::string_view::npos) return r->owner_;
        if (Transform* t = r->Find(path.substr(slash + 1))) return t->owner_;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Building (platform/core/SceneBuild.h)

std::unique_ptr<GameObject> NewDetachedObject(World& world, std::string name) {
    return std::make_unique<GameObject>(world, std::move(name));
}

// Sets the two links and nothing else: no hooks and no parenting stamp, and ownership stays with
// the caller until Adopt.
void AttachDetached(GameObject& child, GameObject& parent) {
    Transform& t = child.transform();
    t.parent_ = &parent.transform();
    parent.transform().children_.push_back(&t);
}

void Adopt(World& world, std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots,
           Transform* parent) {
    world.sceneTree().Adopt(std::move(objects), roots, parent);
}

}  // namespace engine
