// The scheduler: the timed sequences of every component (it owns their coroutine frames) and the
// delayed calls and destroys. Engine-internal: components start and stop their sequences and calls
// through their own methods, and the frame loop runs the due ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace engine {

class Component;
class GameObject;
class World;

class Scheduler {
public:
    // Accumulated frame times carry rounding: a wait (or a physics step) counts as due within a
    // microsecond of its end.
    static constexpr double kTimeEpsilon = 1e-6;

    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a sequence owned by `owner`; its first step runs before this returns. Refused, with a
    // warning, when its owner or routine owner is inactive or being destroyed.
    void Start(Component& owner, Sequence sequence);
    // Ends the sequences `c` owns; with `routines`, also those running one of `c`'s member routines.
    void Kill(Component& c, bool routines = true);
    // Frees the frames of ended sequences (not while one is being resumed).
    void Sweep();
    // The sequences waiting for this point of the frame resume, at most one step each: the waits on
    // seconds and frames, or (`endOfFrame`) those on the end of the frame.
    void ResumeDue(bool endOfFrame);

    // Calls `c`'s operation `op` `delay` game seconds from now (at the earliest in the next frame).
    void Invoke(Component& c, std::string_view op, double delay);
    // Cancels `c`'s pending calls of `op` (empty: all of them).
    void CancelInvoke(Component& c, std::string_view op);
    // Destroys `object` `delay` game seconds from now, even if it is inactive by then.
    void DestroyLater(GameObject& object, double delay);
    // The calls and destroys that are due.
    void RunTimers();

    // Frees every coroutine frame (the world goes; the frames may hold handles into the objects).
    void DestroyAll();

private:
    struct Timer {
        enum Kind { InvokeOp, DestroyObject } kind;
        Ref<Component> component;
        Ref<GameObject> object;
        std::string op;
        double until;
        uint64_t frame;
    };
    void Resume(SequencePromise& p);
    void End(SequencePromise& p);

    World& world_;
    std::vector<SequencePromise*> sequences_;
    bool sequencesDirty_ = false;
    SequencePromise* resuming_ = nullptr;
    std::vector<Timer> timers_;
};

}  // namespace engine
