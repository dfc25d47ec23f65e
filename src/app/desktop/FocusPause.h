// Pausing the game while its window is in the background: losing focus stops game time (time scale 0)
// and shows a "tap to continue" overlay; coming back to the window does not resume by itself, a tap
// does. A time scale the game sets while paused (a popup that "resumes" at 1) is kept for the tap.
#pragma once

namespace engine {
class World;
}

namespace app {

class FocusPause {
public:
    // The window lost focus. Does nothing while already paused.
    void FocusLost(engine::World& world);
    // A finger or mouse button went down. While paused it resumes the game and returns true: the tap
    // is the player's "continue" and the game does not see it.
    bool Tap(engine::World& world);
    // Before each frame: keeps game time stopped while paused.
    void Hold(engine::World& world);
    bool paused() const { return paused_; }

    static constexpr const char* kOverlayText = "Tap to continue";

private:
    bool paused_ = false;
    float resumeScale_ = 1;
};

}  // namespace app
