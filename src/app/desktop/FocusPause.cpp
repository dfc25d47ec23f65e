// Focus-loss pause (see FocusPause.h).
#include "app/desktop/FocusPause.h"

#include "platform/core/World.h"

namespace app {

// Stops game time once per pause. The early return keeps a second focus loss from saving the 0
// written below as the scale to resume at.
void FocusPause::FocusLost(engine::World& world) {
    if (paused_) return;
    paused_ = true;
    // A game that was already stopped saves 0 here, so the tap puts 0 back instead of starting it.
    resumeScale_ = world.time().timeScale;
    world.time().timeScale = 0;
}

bool FocusPause::Tap(engine::World& world) {
    if (!paused_) return false;
    paused_ = false;
    world.time().timeScale = resumeScale_;
    return true;
}

void FocusPause::Hold(engine::World& world) {
    if (!paused_) return;
    // The 0 left by the previous frame is skipped; storing it would lose the saved scale and leave
    // the game stopped after the tap.
    if (world.time().timeScale != 0) resumeScale_ = world.time().timeScale;
    world.time().timeScale = 0;
}

}  // namespace app
