// The scene tree's deferred destroy: a destroyed object or component is marked at once (no more
// callbacks, its sequences end) and freed at the end of the frame with its last hooks.
#include <algorithm>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SceneTree.h"
#include "platform/core/World.h"

namespace engine {

void SceneTree::Detach(Component& c) {
    hooks_.Remove(c);
    world_.scheduler().Kill(c);
}

void SceneTree::MarkDestroying(GameObject& obj) {
    obj.destroying_ = true;
    for (auto& c : obj.components_) Detach(*c);
    for (Transform* child : obj.transform_.children_) MarkDestroying(*child->owner_);
}

void SceneTree::Destroy(GameObject& object) {
    if (object.destroyRequested_ || object.freeing_) return;
    object.destroyRequested_ = true;
    if (!object.destroying_) MarkDestroying(object);
    pendingDestroy_.push_back(&object);
}

void SceneTree::Destroy(Component& c) {
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    Detach(c);
    pendingComponents_.push_back(&c);
}

void SceneTree::FreeObjects(std::vector<GameObject*> doomed) {
    // The roots of what goes: each requested object that is still in the world and not under another.
    std::unordered_set<GameObject*> requested(doomed.begin(), doomed.end());
    std::vector<GameObject*> roots;
    for (GameObject* root : doomed) {
        bool underDoomed = false;
        for (Transform* t = root->transform_.parent_; t && !underDoomed; t = t->parent_) {
            underDoomed = requested.count(t->owner_) != 0;
        }
        if (!underDoomed && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    // Everything under the roots goes with them, including objects a disable or destroy hook creates
    // under (or moves into) them while they go: the walk repeats until no hook adds one.
    std::vector<GameObject*> all;
    std::unordered_set<GameObject*> seen;
    seen.reserve(doomed.size());
    size_t hooked = 0;
    for (;;) {
        for (GameObject* r : roots) {
            std::vector<GameObject*> sub;
            PreOrder(*r, sub);
            for (GameObject* o : sub) {
                if (!seen.insert(o).second) continue;
                if (!o->destroying_) MarkDestroying(*o);
                o->freeing_ = true;
                all.push_back(o);
            }
        }
        if (hooked == all.size()) break;
        const size_t from = hooked;
        hooked = all.size();
        // Index walks: a hook may add components to the object it runs on.
        for (size_t k = from; k < hooked; ++k) {
            GameObject* o = all[k];
            for (size_t i = 0; i < o->components_.size(); ++i) FinalDisable(*o->components_[i]);
        }
        for (size_t k = from; k < hooked; ++k) {
            GameObject* o = all[k];
            for (size_t i = 0; i < o->components_.size(); ++i) FinalDestroy(*o->components_[i]);
        }
    }
    world_.services().Each([&](WorldSystem& s) { s.BeforeFree(all); });
    for (GameObject* o : all) {
        Transform& t = o->transform_;
        if (t.queued_) moved_[t.queueSlot_] = nullptr;
        t.queued_ = false;
    }
    for (GameObject* o : all) {
        for (auto& c : o->components_) Detach(*c);
    }
    // A hook may have asked to destroy an object that was made under a dying one and goes now anyway.
    // Everything that goes is marked freeing: the flag spares the rest of the world a look-up each.
    auto goes = [&](GameObject* o) { return o->freeing_ && seen.count(o) > 0; };
    std::erase_if(pendingDestroy_, [&](GameObject* o) { return goes(o); });
    std::erase_if(pendingComponents_, [&](Component* c) { return goes(c->gameObject_); });
    world_.scheduler().Sweep();
    for (GameObject* r : roots) {
        auto& list = r->transform_.parent_ ? r->transform_.parent_->children_ : roots_;
        std::erase(list, &r->transform_);
        r->transform_.parent_ = nullptr;
    }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return goes(o.get()); });
}

// The last hooks a component gets before it is freed, each at most once.
void SceneTree::FinalDisable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.OnDisable();
}

void SceneTree::FinalDestroy(Component& c) {
    if (!c.awoken_ || c.destroyed_) return;
    c.destroyed_ = true;
    c.OnDestroy();
}

void SceneTree::FreeComponents() {
    while (!pendingComponents_.empty()) {
        std::vector<Component*> doomed;
        doomed.swap(pendingComponents_);
        for (Component* c : doomed) {
            FinalDisable(*c);
            FinalDestroy(*c);
        }
        for (Component* c : doomed) Detach(*c);
        world_.scheduler().Sweep();
        for (Component* c : doomed) {
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& u) { return u.get() == c; });
        }
    }
}

void SceneTree::FreeDestroyed() {
    while (!pendingDestroy_.empty() || !pendingComponents_.empty()) {
        FreeComponents();
        std::vector<GameObject*> doomed;
        doomed.swap(pendingDestroy_);
        if (!doomed.empty()) FreeObjects(std::move(doomed));
    }
}

void SceneTree::UnloadNonPersistent() {
    FreeDestroyed();
    std::vector<GameObject*> doomed;
    for (Transform* r : roots_) {
        GameObject& o = *r->owner_;
        if (o.persistent_) continue;
        if (!o.destroying_) MarkDestroying(o);
        doomed.push_back(&o);
    }
    FreeObjects(std::move(doomed));
    FreeDestroyed();
}

}  // namespace engine
