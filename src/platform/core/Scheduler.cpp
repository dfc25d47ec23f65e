/*
 * Runs component sequences as coroutines and fires delayed calls and destroys. Start registers a
 * sequence with the scheduler and its owners, then runs its first step; each wait stores its kind,
 * frame and end time in the promise, which ResumeDue checks later. Ending and freeing are
 * separate: End only marks a promise dead and unlinks it from its components, while Sweep destroys
 * the frame once nothing is being resumed. Timers sit in a list of their own that RunTimers walks
 * and then prunes.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

namespace engine {

Scheduler::~Scheduler() {
    DestroyAll();
}

void Scheduler::DestroyAll() {
    for (SequencePromise* p : sequences_) p->Self().destroy();
    sequences_.clear();
}

void Scheduler::Start(Component& owner, Sequence sequence) {
    // Ownership leaves the Sequence object here, so a refusal below has to destroy the frame
    // itself.
    Sequence::Handle h = sequence.Release();
    if (!h) return;
    SequencePromise& p = h.promise();
    // If the owner started its own routine, the second link is dropped so the sequence is not
    // listed on it twice.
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
    p.world = &world_;
    sequences_.push_back(&p);
    owner.sequences_.push_back(&p);
    if (routine) routine->routineSequences_.push_back(&p);
    // The first step is game code like any hook: a scene load it asks for waits for the next frame.
    GameCallScope guard(world_);
    Resume(p);
}

// A step can start another sequence, which nests a Resume; saving the outer promise keeps
// resuming_ set until the outermost step returns.
void Scheduler::Resume(SequencePromise& p) {
    SequencePromise* outer = resuming_;
    resuming_ = &p;
    p.wait = WaitKind::None;
    p.Self().resume();
    resuming_ = outer;
    if (p.Self().done()) {
        p.finished = true;
        sequencesDirty_ = true;
        // A step may have killed its own sequence; End has then already unlinked it.
        if (!p.dead) End(p);
    }
}

void Scheduler::End(SequencePromise& p) {
    p.dead = true;
    std::erase(p.owner->sequences_, &p);
    if (p.routineOwner) std::erase(p.routineOwner->routineSequences_, &p);
    sequencesDirty_ = true;
}

void Scheduler::ResumeDue(bool endOfFrame) {
    // Sequences started by a step are appended past n and have already run their first step.
    // Indexing survives the vector's growth.
    const size_t n = sequences_.size();
    const Time& time = world_.time();
    const uint64_t frame = time.frameCount;
    // A wait ending at 10.5 is due at time 10.4999995, since now is then 10.5000005.
    const double now = time.time + kTimeEpsilon;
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

void Scheduler::Kill(Component& c, bool routines) {
    while (!c.sequences_.empty()) End(*c.sequences_.back());
    if (routines) {
        while (!c.routineSequences_.empty()) End(*c.routineSequences_.back());
    }
}

void Scheduler::Sweep() {
    // A frame whose step is still on the stack must not be destroyed; the dirty flag stays set for
    // a later Sweep.
    if (!sequencesDirty_ || resuming_) return;
    sequencesDirty_ = false;
    std::erase_if(sequences_, [](SequencePromise* p) {
        if (!p->dead && !p->finished) return false;
        p->Self().destroy();
        return true;
    });
}

void Scheduler::Invoke(Component& c, std::string_view op, double delay) {
    const Time& time = world_.time();
    timers_.push_back(
        {Timer::InvokeOp, Ref<Component>(&c), {}, std::string(op), time.time + delay, time.frameCount});
}

void Scheduler::DestroyLater(GameObject& object, double delay) {
    const Time& time = world_.time();
    timers_.push_back(
        {Timer::DestroyObject, {}, Ref<GameObject>(&object), {}, time.time + delay, time.frameCount});
}

void Scheduler::CancelInvoke(Component& c, std::string_view op) {
    for (Timer& t : timers_) {
        // Only the reference is cleared: erasing here would shift the entries under a RunTimers
        // walk whose operation cancels calls.
        if (t.kind == Timer::InvokeOp && t.component == &c && (op.empty() || t.op == op)) t.component.reset();
    }
}

void Scheduler::RunTimers() {
    const size_t n = timers_.size();
    const Time& time = world_.time();
    const uint64_t frame = time.frameCount;
    const double now = time.time + kTimeEpsilon;
    for (size_t i = 0; i < n; ++i) {
        Timer& t = timers_[i];
        // A timer set in frame 10 with delay 0 is skipped in frame 10 and can run from frame 11.
        if (frame <= t.frame || now < t.until) continue;
        // Marked before the call, because t may dangle once the call adds timers.
        t.frame = UINT64_MAX;  // spent
        if (t.kind == Timer::InvokeOp) {
            Component* c = t.component.get();
            if (c && !c->gameObject_->destroying_ && !c->destroyRequested_) {
                std::string op = t.op;  // the call may add timers and move this one
                CallOperation(*c, op, {});
            }
        } else if (GameObject* o = timers_[i].object.get()) {
            world_.Destroy(o);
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
    // A negative wait counts as zero, which still resumes no sooner than the next frame.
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

}  // namespace engine
