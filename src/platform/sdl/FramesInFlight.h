// Keeps the frames the GL driver has been handed but not finished to a fixed number. Without a vertical
// sync to wait on (screenshot runs, software renderers) nothing else stops the game from handing over
// frames faster than they are drawn, and the driver queues every one of them: memory then grows with
// the length of the run. After each frame a fence goes in; once more than `limit` are outstanding the
// oldest is waited on.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace engine {

class FramesInFlight {
public:
    // How fences are made, waited on until signalled, and deleted (the GL sync calls, or a test's own).
    struct Fences {
        std::function<void*()> make;
        std::function<void(void*)> wait;
        std::function<void(void*)> drop;
    };
    // The GL sync objects of the current context.
    static Fences Gl();

    FramesInFlight(size_t limit, Fences fences) : limit_(limit < 1 ? 1 : limit), fences_(std::move(fences)) {}
    ~FramesInFlight();
    FramesInFlight(const FramesInFlight&) = delete;
    FramesInFlight& operator=(const FramesInFlight&) = delete;

    // Call after the frame's drawing was handed over (after the swap).
    void EndFrame();
    size_t pending() const { return pending_.size(); }

private:
    size_t limit_;
    Fences fences_;
    std::deque<void*> pending_;
};

}  // namespace engine
