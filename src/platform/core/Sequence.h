// Timed sequences: routines that run a step, wait game seconds, a frame or the end of the frame, and go
// on. Written as coroutines returning Sequence and started with Component::StartSequence. Take every
// parameter by value: a reference dangles after the first wait.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>

namespace engine {

class Component;
class World;

enum class WaitKind : uint8_t { None, Seconds, Frame, EndOfFrame };

// A coroutine's first parameter that makes it a component's routine. GCC deduces the implicit object
// parameter of a member routine as a reference type, hence the reference removal.
template <class T>
concept RoutineOwner =
    std::derived_from<std::remove_cvref_t<T>, Component> && !std::is_const_v<std::remove_reference_t<T>>;

struct SequencePromise {
    SequencePromise() = default;
    // A component's member routine (or one whose first parameter is a component): the sequence also
    // belongs to that component, and ends when it is destroyed or deactivated, whoever started it.
    template <RoutineOwner Self, class... Args>
    explicit SequencePromise(Self& self, Args&...) : routineOwner(&self) {}

    Component* owner = nullptr;         // the component that started it
    Component* routineOwner = nullptr;  // the component whose routine it runs, if any
    World* world = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;    // game time at which a Seconds wait is over
    uint64_t frame = 0;  // frame in which the wait began
    bool dead = false;   // owner gone or deactivated: never resumed again
    bool finished = false;

    std::coroutine_handle<SequencePromise> Self() {
        return std::coroutine_handle<SequencePromise>::from_promise(*this);
    }
    class Sequence get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
};

class [[nodiscard]] Sequence {
public:
    using promise_type = SequencePromise;
    using Handle = std::coroutine_handle<SequencePromise>;

    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    // A sequence that was never started is simply dropped.
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_;
};

inline Sequence SequencePromise::get_return_object() {
    return Sequence(Self());
}

// Waits t seconds of game time: resumes in the first frame, after the per-frame steps, in which at least
// t game seconds have passed since the wait began; never in the frame it began. Frozen at time scale 0.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, whatever the time scale.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after the late per-frame steps.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
