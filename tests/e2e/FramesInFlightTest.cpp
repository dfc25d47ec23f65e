// The frames handed to the driver and not yet finished stay at the limit however far behind the driver
// falls: each frame past it waits for the oldest one, and every fence is deleted once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sdl/FramesInFlight.h"

namespace {

// A driver that never finishes a frame by itself: a fence is signalled only by waiting on it.
struct SlowDriver {
    uintptr_t made = 0;
    std::vector<uintptr_t> waited, dropped;
    engine::FramesInFlight::Fences Fences() {
        return {[this] { return reinterpret_cast<void*>(++made); },
                [this](void* f) { waited.push_back(reinterpret_cast<uintptr_t>(f)); },
                [this](void* f) { dropped.push_back(reinterpret_cast<uintptr_t>(f)); }};
    }
};

TEST(FramesInFlight, WaitsForTheOldestFramePastTheLimitAndDeletesEveryFence) {
    struct Case {
        size_t limit;
        int frames;
    };
    for (const Case c : {Case{2, 50}, Case{1, 3}, Case{3, 2}, Case{0, 4}}) {
        SlowDriver driver;
        const size_t limit = c.limit < 1 ? 1 : c.limit;
        {
            engine::FramesInFlight inFlight(c.limit, driver.Fences());
            for (int f = 1; f <= c.frames; ++f) {
                inFlight.EndFrame();
                EXPECT_LE(inFlight.pending(), limit) << "frame " << f << ", limit " << c.limit;
            }
            const size_t overLimit = c.frames > static_cast<int>(limit) ? c.frames - limit : 0;
            std::vector<uintptr_t> oldestFirst;
            for (uintptr_t id = 1; id <= overLimit; ++id) oldestFirst.push_back(id);
            EXPECT_EQ(driver.waited, oldestFirst) << "limit " << c.limit;
            EXPECT_EQ(driver.dropped, oldestFirst) << "a frame waited on is deleted";
        }
        std::vector<uintptr_t> all;
        for (uintptr_t id = 1; id <= driver.made; ++id) all.push_back(id);
        std::sort(driver.dropped.begin(), driver.dropped.end());
        EXPECT_EQ(driver.dropped, all) << "the frames still pending are deleted with it, limit " << c.limit;
    }
}

}  // namespace
