// The desktop game pauses while its window is in the background and resumes on a tap, not by itself.
#include <gtest/gtest.h>

#include "app/desktop/FocusPause.h"
#include "platform/core/World.h"

namespace {

TEST(FocusPause, LosingFocusStopsGameTimeUntilATap) {
    engine::World world;
    app::FocusPause pause;
    world.Frame();
    pause.FocusLost(world);
    EXPECT_TRUE(pause.paused());
    const double before = world.time().time;
    for (int i = 0; i < 10; ++i) {
        pause.Hold(world);
        world.Frame();
    }
    EXPECT_EQ(world.time().time, before);

    EXPECT_TRUE(pause.Tap(world));
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(world.time().timeScale, 1);
    world.Frame();
    EXPECT_GT(world.time().time, before);
    // Not paused: a tap is the game's.
    EXPECT_FALSE(pause.Tap(world));
}

TEST(FocusPause, TheTapRestoresTheScaleTheGameWantsNow) {
    struct Case {
        float before;          // the game's time scale when focus went
        float setWhilePaused;  // < 0: the game leaves it alone
        float afterTap;
    };
    for (const Case c : {Case{0.5f, -1, 0.5f}, Case{0, -1, 0}, Case{0, 1, 1}}) {
        engine::World world;
        app::FocusPause pause;
        world.time().timeScale = c.before;
        pause.FocusLost(world);
        // Losing focus again while paused keeps the first remembered scale.
        pause.FocusLost(world);
        if (c.setWhilePaused >= 0) world.time().timeScale = c.setWhilePaused;
        pause.Hold(world);
        EXPECT_EQ(world.time().timeScale, 0);
        pause.Tap(world);
        EXPECT_EQ(world.time().timeScale, c.afterTap) << "before " << c.before;
    }
}

}  // namespace
