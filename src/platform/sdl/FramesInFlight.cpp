#include "platform/sdl/FramesInFlight.h"

#include "platform/sdl/Gl.h"

namespace engine {

FramesInFlight::Fences FramesInFlight::Gl() {
    Fences f;
    f.make = [] { return static_cast<void*>(gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)); };
    f.wait = [](void* fence) {
        // The first wait flushes what is queued, so the fence can be reached at all; a second's timeout
        // is waited again until the frame is done (a lost context fails at once).
        GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
        for (;;) {
            const GLenum r = gl::ClientWaitSync(static_cast<GLsync>(fence), flags, 1'000'000'000ull);
            if (r != GL_TIMEOUT_EXPIRED) return;
            flags = 0;
        }
    };
    f.drop = [](void* fence) { gl::DeleteSync(static_cast<GLsync>(fence)); };
    return f;
}

FramesInFlight::~FramesInFlight() {
    for (void* fence : pending_) fences_.drop(fence);
}

void FramesInFlight::EndFrame() {
    if (void* fence = fences_.make()) pending_.push_back(fence);
    while (pending_.size() > limit_) {
        void* oldest = pending_.front();
        pending_.pop_front();
        fences_.wait(oldest);
        fences_.drop(oldest);
    }
}

}  // namespace engine
