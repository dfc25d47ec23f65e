#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Json.h"

namespace engine {

namespace {
// Accumulated frame times carry rounding; a wait counts as over within a microsecond of its end.
constexpr double kTimeEpsilon = 1e-6;

std::filesystem::path ResolveContentDir(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("GOBBLE_DATA"); env && *env) return env;
    return std::filesystem::path(GOBBLE_SOURCE_DIR) / "data";
}
}  // namespace

GameCallScope::GameCallScope(World& world) : world_(world) {
    ++world_.hookDepth_;
}

GameCallScope::~GameCallScope() {
    --world_.hookDepth_;
}

World::World(WorldOptions options)
    : options_(std::move(options)),
      contentDir_(ResolveContentDir(options_.contentDir)),
      random_(std::make_unique<Random>(options_.seed)),
      clock_(std::make_unique<Clock>()),
      prefs_(options_.prefs ? std::move(options_.prefs) : Prefs::InMemory()),
      resources_(std::make_unique<Resources>(contentDir_)) {
    if (options_.fixedStep > 0) time_.fixedDeltaTime = options_.fixedStep;
}

World::~World() {
    // Coroutine frames first: they may hold handles into the objects.
    for (SequencePromise* p : sequences_) p->Self().destroy();
    sequences_.clear();
    for (auto& o : objects_) {
        for (auto& c : o->components_) {
            c->sequences_.clear();
            c->routineSequences_.clear();
        }
    }
    for (auto& phase : phases_) phase.clear();
    // One at a time, so that a lookup while one goes finds neither it nor one gone before it.
    for (auto& s : systems_) {
        s.reset();
        systemCache_.clear();
    }
    systems_.clear();
    statics_.clear();
    roots_.clear();
    objects_.clear();
}

size_t World::NextSystemSlot() {
    static size_t next = 0;
    return next++;
}

void World::InsertSystem(std::unique_ptr<WorldSystem> system) {
    systemCache_.clear();
    auto phase = static_cast<size_t>(system->phase());
    if (phase >= static_cast<size_t>(SystemPhase::Count)) phase = static_cast<size_t>(SystemPhase::Service);
    phases_[phase].push_back(system.get());
    systems_.push_back(std::move(system));
}

// Walks the phase table. A system made on first use inside another's hook joins the end of its phase's
// list, so the walk stays valid and reaches it this frame if its phase is still to come.
template <class Fn>
void World::EachSystem(Fn&& fn) {
    for (auto& phase : phases_) {
        for (size_t i = 0; i < phase.size(); ++i) fn(*phase[i]);
    }
}

bool World::FirstWarning(const Object& object, std::string_view key) {
    std::string id = std::to_string(object.instanceId());
    id.append(1, '\n').append(key);
    return warned_.insert(std::move(id)).second;
}

void World::SetPrefs(std::unique_ptr<Prefs> prefs) {
    prefs_ = prefs ? std::move(prefs) : Prefs::InMemory();
}

// ---------------------------------------------------------------------------------------------------------
// Objects and hierarchy

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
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

void World::LinkChild(GameObject& child, Transform& parent) {
    child.transform_.parent_ = &parent;
    parent.children_.push_back(&child.transform_);
    JoinParent(child, &parent);
    parent.MarkBoundsStale();
    // A new child is a change of parenting too: bindings by path (animators) look again.
    Transform::parentingStamp_ = ++Transform::stampCounter_;
}

void World::JoinParent(GameObject& obj, Transform* parent) {
    if (parent && parent->owner_->destroying_ && !obj.destroying_) MarkDestroying(obj);
}

std::unique_ptr<GameObject> World::NewDetachedObject(std::string name) {
    return std::make_unique<GameObject>(*this, std::move(name));
}

void World::AttachDetached(GameObject& child, GameObject& parent) {
    child.transform_.parent_ = &parent.transform_;
    parent.transform_.children_.push_back(&child.transform_);
}

void World::Adopt(std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots,
                  Transform* parent) {
    GameCallScope hooks(*this);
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

void World::Reparent(Transform& t, Transform* newParent) {
    GameObject& obj = *t.owner_;
    bool was = obj.activeInHierarchy();
    auto& oldList = t.parent_ ? t.parent_->children_ : roots_;
    std::erase(oldList, &t);
    // The mirrors below move with the subtree.
    for (Transform* a = t.parent_; a; a = a->parent_) a->mirrorsBelow_ -= t.mirrorsBelow_;
    t.parent_ = newParent;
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
        JoinParent(obj, newParent);
    } else if (obj.destroying_ && !obj.destroyRequested_ && obj.adopted_) {
        GameCallScope hooks(*this);
        Revive(obj);
        return;
    }
    if (obj.adopted_) OnSetActive(obj, was);
}

void World::Revive(GameObject& obj) {
    std::vector<Component*> revived;
    ClearDying(obj, revived);
    // While it was dying its activation changes ran no hooks: bring each component in line with where it
    // is now.
    for (Component* c : revived) {
        if (!c->live_ || c->destroyRequested_) continue;
        if (!c->gameObject_->activeInHierarchy()) {
            MakeNotLive(*c, true);
        } else {
            Schedule(*c);
        }
    }
    if (obj.activeInHierarchy()) RunEnablePasses({&obj});
}

void World::ClearDying(GameObject& obj, std::vector<Component*>& revived) {
    // A descendant with a destroy of its own still dies, and so does everything under it.
    if (obj.destroyRequested_) return;
    obj.destroying_ = false;
    for (auto& c : obj.components_) revived.push_back(c.get());
    for (Transform* child : obj.transform_.children_) ClearDying(*child->owner_, revived);
}

void World::TakeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : moved_) {
        if (!t) continue;
        t->queued_ = false;
        out.push_back(t);
    }
    moved_.clear();
}

void World::PreOrder(GameObject& obj, std::vector<GameObject*>& out) const {
    out.push_back(&obj);
    for (Transform* child : obj.transform_.children_) PreOrder(*child->owner_, out);
}

void World::CollectActiveComponents(GameObject& obj, std::vector<Component*>& out) const {
    if (!obj.activeSelf_ || obj.destroying_) return;
    for (auto& c : obj.components_) out.push_back(c.get());
    for (Transform* child : obj.transform_.children_) CollectActiveComponents(*child->owner_, out);
}

void World::RunEnablePasses(const std::vector<GameObject*>& roots) {
    GameCallScope hooks(*this);
    // Every creation hook of the build (or of the shown subtree) runs before any enable hook.
    std::vector<Component*> comps;
    for (GameObject* r : roots) {
        if (r->activeInHierarchy()) CollectActiveComponents(*r, comps);
    }
    for (Component* c : comps) {
        GameObject& o = *c->gameObject_;
        if (!c->awoken_ && !o.destroying_ && o.activeInHierarchy()) {
            c->awoken_ = true;
            c->Awake();
        }
    }
    for (Component* c : comps) {
        GameObject& o = *c->gameObject_;
        if (c->awoken_ && c->enabled_ && !c->live_ && !o.destroying_ && o.activeInHierarchy()) MakeLive(*c);
    }
}

void World::OnSetActive(GameObject& obj, bool wasActiveInHierarchy) {
    GameCallScope hooks(*this);
    bool now = obj.activeInHierarchy();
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
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (o->activeInHierarchy()) break;
            Component& c = *o->components_[i];
            MakeNotLive(c, false);
            KillSequences(c);
        }
    }
}

void World::OnComponentAttached(Component& c) {
    GameCallScope hooks(*this);
    GameObject& o = *c.gameObject_;
    if (o.destroying_ || !o.activeInHierarchy()) return;
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && !c.live_ && !o.destroying_ && o.activeInHierarchy()) MakeLive(c);
}

void World::OnComponentEnabled(Component& c, bool on) {
    GameCallScope hooks(*this);
    GameObject& o = *c.gameObject_;
    if (on) {
        if (c.awoken_ && !c.live_ && !c.destroyRequested_ && !o.destroying_ && o.activeInHierarchy())
            MakeLive(c);
    } else {
        MakeNotLive(c, false);
    }
}

void World::MakeLive(Component& c) {
    if (c.destroyRequested_) return;
    c.live_ = true;
    c.OnEnable();
    if (!c.live_ || c.gameObject_->destroying_ || c.destroyRequested_) return;
    Schedule(c);
}

void World::Schedule(Component& c) {
    if (c.started_) {
        AddToLists(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void World::MakeNotLive(Component& c, bool killSequences) {
    // A destroyed component keeps its last disable for the end-of-frame free.
    if (!c.live_ || c.destroyRequested_) return;
    c.live_ = false;
    RemoveFromLists(c);
    if (!c.gameObject_->destroying_) c.OnDisable();
    if (killSequences) KillSequences(c);
}

void World::AddToLists(Component& c) {
    for (int slot = 0; slot < 3; ++slot) {
        if ((c.hooks_ & (1u << slot)) && c.listIndex_[slot] < 0) {
            c.listIndex_[slot] = static_cast<int>(lists_[slot].items.size());
            lists_[slot].items.push_back(&c);
        }
    }
}

void World::RemoveFromLists(Component& c) {
    for (int slot = 0; slot < 3; ++slot) {
        int& idx = c.listIndex_[slot];
        if (idx >= 0) {
            lists_[slot].items[static_cast<size_t>(idx)] = nullptr;
            lists_[slot].dirty = true;
            idx = -1;
        }
    }
}

void World::Compact(HookList& list, int slot) {
    if (!list.dirty || dispatching_ > 0) return;
    size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->listIndex_[slot] = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.dirty = false;
}

template <void (Component::*Hook)()>
void World::Dispatch(int slot) {
    HookList& list = lists_[slot];
    Compact(list, slot);
    ++dispatching_;
    // Components added during the loop wait for the next frame; removed ones read as null.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        if (Component* c = list.items[i]) (c->*Hook)();
    }
    --dispatching_;
}

void World::MarkDestroying(GameObject& obj) {
    obj.destroying_ = true;
    for (auto& c : obj.components_) {
        RemoveFromLists(*c);
        KillSequences(*c);
    }
    for (Transform* child : obj.transform_.children_) MarkDestroying(*child->owner_);
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyRequested_ || object->freeing_) return;
    if (delay > 0) {
        AddTimer(
            {Timer::DestroyObject, {}, Ref<GameObject>(object), {}, time_.time + delay, time_.frameCount});
        return;
    }
    object->destroyRequested_ = true;
    if (!object->destroying_) MarkDestroying(*object);
    pendingDestroy_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    Component& c = *component;
    c.destroyRequested_ = true;
    RemoveFromLists(c);
    KillSequences(c);
    pendingComponents_.push_back(&c);
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.transform_.parent_) object.transform_.SetParent(nullptr, true);
    object.persistent_ = true;
}

void World::FreeObjects(std::vector<GameObject*> doomed) {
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
    EachSystem([&](WorldSystem& s) { s.BeforeFree(all); });
    for (GameObject* o : all) {
        Transform& t = o->transform_;
        if (t.queued_) moved_[t.queueSlot_] = nullptr;
        t.queued_ = false;
    }
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            RemoveFromLists(*c);
            KillSequences(*c);
        }
    }
    // A hook may have asked to destroy an object that was made under a dying one and goes now anyway.
    // Everything that goes is marked freeing: the flag spares the rest of the world a look-up each.
    auto goes = [&](GameObject* o) { return o->freeing_ && seen.count(o) > 0; };
    std::erase_if(pendingDestroy_, [&](GameObject* o) { return goes(o); });
    std::erase_if(pendingComponents_, [&](Component* c) { return goes(c->gameObject_); });
    SweepSequences();
    for (GameObject* r : roots) {
        auto& list = r->transform_.parent_ ? r->transform_.parent_->children_ : roots_;
        std::erase(list, &r->transform_);
        r->transform_.parent_ = nullptr;
    }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return goes(o.get()); });
}

// The last hooks a component gets before it is freed, each at most once.
void World::FinalDisable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.OnDisable();
}

void World::FinalDestroy(Component& c) {
    if (!c.awoken_ || c.destroyed_) return;
    c.destroyed_ = true;
    c.OnDestroy();
}

void World::FreeComponents() {
    while (!pendingComponents_.empty()) {
        std::vector<Component*> doomed;
        doomed.swap(pendingComponents_);
        for (Component* c : doomed) {
            FinalDisable(*c);
            FinalDestroy(*c);
        }
        for (Component* c : doomed) {
            RemoveFromLists(*c);
            KillSequences(*c);
        }
        SweepSequences();
        for (Component* c : doomed) {
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& u) { return u.get() == c; });
        }
    }
}

void World::FreeDestroyed() {
    while (!pendingDestroy_.empty() || !pendingComponents_.empty()) {
        FreeComponents();
        std::vector<GameObject*> doomed;
        doomed.swap(pendingDestroy_);
        if (!doomed.empty()) FreeObjects(std::move(doomed));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Finding objects

namespace {
template <class Pred>
GameObject* FindFirst(const std::vector<Transform*>& roots, Pred&& pred) {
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

GameObject* World::Find(std::string_view name) const {
    return FindFirst(roots_, [&](GameObject& o) { return o.name == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindFirst(roots_, [&](GameObject& o) { return o.tag == tag; });
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindFirst(roots_, [&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

GameObject* World::FindByPath(std::string_view path) const {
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
// Sequences and timers

void World::StartSequence(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return;
    SequencePromise& p = h.promise();
    Component* routine = p.routineOwner == &owner ? nullptr : p.routineOwner;
    for (Component* c : {&owner, routine}) {
        if (!c) continue;
        GameObject& o = *c->gameObject_;
        if (!o.adopted_ || o.destroying_ || c->destroyRequested_ || !o.activeInHierarchy()) {
            Log::Warning("A sequence cannot start on '" + owner.gameObject_->name + "': '" + o.name +
                         "' is inactive or being destroyed");
            h.destroy();
            return;
        }
    }
    p.owner = &owner;
    p.routineOwner = routine;
    p.world = this;
    sequences_.push_back(&p);
    owner.sequences_.push_back(&p);
    if (routine) routine->routineSequences_.push_back(&p);
    // The first step is game code like any hook: a scene load it asks for waits for the next frame.
    GameCallScope hooks(*this);
    Resume(p);
}

void World::Resume(SequencePromise& p) {
    SequencePromise* outer = resuming_;
    resuming_ = &p;
    p.wait = WaitKind::None;
    p.Self().resume();
    resuming_ = outer;
    if (p.Self().done()) {
        p.finished = true;
        sequencesDirty_ = true;
        if (!p.dead) EndSequence(p);
    }
}

void World::EndSequence(SequencePromise& p) {
    p.dead = true;
    std::erase(p.owner->sequences_, &p);
    if (p.routineOwner) std::erase(p.routineOwner->routineSequences_, &p);
    sequencesDirty_ = true;
}

void World::ResumeSequences(bool endOfFrame) {
    const size_t n = sequences_.size();
    const uint64_t frame = time_.frameCount;
    const double now = time_.time + kTimeEpsilon;
    for (size_t i = 0; i < n; ++i) {
        SequencePromise* p = sequences_[i];
        if (p->dead || p->finished) continue;
        bool due = false;
        switch (p->wait) {
            case WaitKind::Seconds:
                due = !endOfFrame && frame > p->frame && now >= p->until;
                break;
            case WaitKind::Frame:
                due = !endOfFrame && frame > p->frame;
                break;
            case WaitKind::EndOfFrame:
                due = endOfFrame;
                break;
            case WaitKind::None:
                break;
        }
        if (due) Resume(*p);
    }
}

void World::KillSequences(Component& c, bool routines) {
    while (!c.sequences_.empty()) EndSequence(*c.sequences_.back());
    if (routines) {
        while (!c.routineSequences_.empty()) EndSequence(*c.routineSequences_.back());
    }
}

void World::SweepSequences() {
    if (!sequencesDirty_ || resuming_) return;
    sequencesDirty_ = false;
    std::erase_if(sequences_, [](SequencePromise* p) {
        if (!p->dead && !p->finished) return false;
        p->Self().destroy();
        return true;
    });
}

void World::CancelInvoke(Component& c, std::string_view op) {
    for (Timer& t : timers_) {
        if (t.kind == Timer::InvokeOp && t.component == &c && (op.empty() || t.op == op)) t.component.reset();
    }
}

void World::RunTimers() {
    const size_t n = timers_.size();
    const uint64_t frame = time_.frameCount;
    const double now = time_.time + kTimeEpsilon;
    for (size_t i = 0; i < n; ++i) {
        Timer& t = timers_[i];
        if (frame <= t.frame || now < t.until) continue;
        t.frame = UINT64_MAX;  // spent
        if (t.kind == Timer::InvokeOp) {
            Component* c = t.component.get();
            if (c && !c->gameObject_->destroying_ && !c->destroyRequested_) {
                std::string op = t.op;  // the call may add timers and move this one
                CallOperation(*c, op, {});
            }
        } else if (GameObject* o = timers_[i].object.get()) {
            Destroy(o);
        }
    }
    // Spent timers go, and so do those whose target is gone or whose call was cancelled.
    std::erase_if(timers_, [](const Timer& t) {
        return t.frame == UINT64_MAX || (t.kind == Timer::InvokeOp ? !t.component : !t.object);
    });
}

void WaitSeconds::await_suspend(std::coroutine_handle<SequencePromise> h) const {
    SequencePromise& p = h.promise();
    const Time& t = p.world->time();
    p.wait = WaitKind::Seconds;
    p.frame = t.frameCount;
    p.until = t.time + (seconds > 0 ? static_cast<double>(seconds) : 0.0);
}

void WaitFrame::await_suspend(std::coroutine_handle<SequencePromise> h) const {
    SequencePromise& p = h.promise();
    p.wait = WaitKind::Frame;
    p.frame = p.world->time().frameCount;
}

void WaitEndOfFrame::await_suspend(std::coroutine_handle<SequencePromise> h) const {
    SequencePromise& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
    p.frame = p.world->time().frameCount;
}

// ---------------------------------------------------------------------------------------------------------
// The frame

void World::RunStartPass() {
    std::vector<Ref<Component>> queue;
    queue.swap(startQueue_);
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
        if (c->isActiveAndEnabled()) AddToLists(*c);
    }
}

void World::Frame(float realDelta) {
    float dt = realDelta < 0 ? options_.fixedFrameTime : std::min(realDelta, options_.maxFrameTime);
    if (!(dt >= 0)) dt = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    // 1. A scene load requested last frame.
    if (pendingSceneName_ || pendingSceneIndex_) {
        auto name = std::move(pendingSceneName_);
        auto index = pendingSceneIndex_;
        pendingSceneName_.reset();
        pendingSceneIndex_.reset();
        failedSceneLoad_ = name ? LoadSceneNow(*name) : LoadSceneNow(*index);
    }
    GameCallScope hooks(*this);
    // 2. Start for components that have not started.
    RunStartPass();
    // 3. Physics in fixed steps of game time. Systems run in the phase table's order.
    if (time_.timeScale > 0) {
        fixedAccumulator_ += time_.deltaTime;
        float frameDelta = time_.deltaTime;
        const float step = time_.fixedDeltaTime;
        while (fixedAccumulator_ + kTimeEpsilon >= step) {
            fixedAccumulator_ -= step;
            time_.deltaTime = step;
            Dispatch<&Component::FixedUpdate>(2);
            EachSystem([step](WorldSystem& s) { s.FixedStep(step); });
        }
        time_.deltaTime = frameDelta;
    }
    // 4. Input and UI.
    EachSystem([](WorldSystem& s) { s.BeforeUpdate(); });
    // 5. Update, then animators.
    Dispatch<&Component::Update>(0);
    EachSystem([](WorldSystem& s) { s.AfterUpdate(); });
    // 6. Sequences, delayed calls and delayed destroys.
    ResumeSequences(false);
    RunTimers();
    // 7. LateUpdate, then the cameras.
    Dispatch<&Component::LateUpdate>(1);
    EachSystem([](WorldSystem& s) { s.AfterLateUpdate(); });
    // 8. End-of-frame waits.
    ResumeSequences(true);
    // 9. Destroyed objects are freed.
    FreeDestroyed();
    SweepSequences();
    for (int slot = 0; slot < 3; ++slot) Compact(lists_[slot], slot);
}

void World::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// ---------------------------------------------------------------------------------------------------------
// Scenes

const std::vector<std::string>& World::buildList() {
    if (buildList_) return *buildList_;
    buildList_.emplace();
    std::filesystem::path file = contentDir_ / "scenes" / "build.json";
    std::ifstream in(file);
    if (!in) return *buildList_;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto nul = NulByteError(text)) {
        Log::Error(file.string() + ": " + *nul);
        return *buildList_;
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::Error(file.string() + ": expected an object with a \"scenes\" array of names");
        return *buildList_;
    }
    for (const auto& s : j["scenes"]) {
        if (s.is_string()) buildList_->push_back(s.get<std::string>());
    }
    return *buildList_;
}

void World::LoadScene(int buildIndex) {
    pendingSceneName_.reset();
    pendingSceneIndex_ = buildIndex;
}

void World::LoadScene(std::string_view name) {
    pendingSceneIndex_.reset();
    pendingSceneName_ = std::string(name);
}

Status World::LoadSceneNow(int buildIndex) {
    const auto& list = buildList();
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) {
        std::string err = "No scene at build index " + std::to_string(buildIndex);
        Log::Error(err);
        return err;
    }
    return LoadSceneNow(list[static_cast<size_t>(buildIndex)]);
}

Status World::LoadSceneNow(std::string_view name) {
    if (hookDepth_ > 0) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of + here.
        std::string text = "LoadSceneNow(\"";
        text.append(name).append("\") called from a hook: it loads at the next frame");
        Log::Warning(text);
        LoadScene(name);
        return std::nullopt;
    }
    // The new scene is built in full before the old one goes: with bad data the old one keeps running.
    BuildResult built = LoadSceneFile(*this, name);
    if (!built.ok()) {
        Log::Error(built.error);
        return built.error;
    }
    GameCallScope hooks(*this);
    UnloadScene();
    sceneName_ = std::string(name);
    sceneIndex_ = -1;
    const auto& list = buildList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) sceneIndex_ = static_cast<int>(i);
    }
    Adopt(std::move(built.objects), built.roots, nullptr);
    return std::nullopt;
}

void World::UnloadScene() {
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
