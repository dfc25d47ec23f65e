// The level loader as a run sees it: which level is played, whether it is the bonus level, the bonus
// level's hammer, and clearing the loaded layout before the scene reloads. The loader (LoadLevel) stands
// above the runner and the boss fight and implements this; it registers here when it registers as the
// scene's one loader.
#pragma once

#include <cstdint>

#include "platform/core/World.h"

class RunLevel : public engine::Component {
public:
    // Kept by the world across scene loads.
    struct Shared {
        engine::Ref<RunLevel> loader;
        bool isBonus = false;
    };
    // The registered loader; empty in a scene without one.
    static engine::Ref<RunLevel>& registered(engine::World& w) { return w.Statics<Shared>().loader; }
    // True while the loaded level is the bonus level. Kept across scene loads until the next load
    // clears it.
    static bool& isBonus(engine::World& w) { return w.Statics<Shared>().isBonus; }

    // The level being played: saved "Level" + 1 (the loader's `currentlevel`).
    virtual int32_t levelNumber() const = 0;
    // The bonus level's hammer, shown for the hammer ending (the loader's `Hammmer`); null when none.
    virtual engine::GameObject* hammer() = 0;
    // Destroys the layout copy (every direct child of the loader).
    virtual void DestroyLoaded() = 0;
};
