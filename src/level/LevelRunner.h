// The runner as the level's objects reach it: its colour, which a colour gate lets through, and its death
// at an obstacle, which a gate runs as its own sequence. The runner (PlayerController) stands above the
// level's folder and implements this; it registers here when it registers as the game scene's one player.
#pragma once

#include <string>

#include "platform/core/Sequence.h"
#include "platform/core/World.h"

class LevelRunner : public engine::Component {
public:
    struct Shared {
        engine::Ref<LevelRunner> runner;
    };
    // The registered runner; empty in a scene without one.
    static engine::Ref<LevelRunner>& registered(engine::World& w) { return w.Statics<Shared>().runner; }

    // The colour of the last colour volume the runner ran through (its `Colordoor`).
    virtual const std::string& doorColour() const = 0;
    // The death at an obstacle: the runner's health checked, the death poses and the failure screen.
    virtual engine::Sequence CheckHealthofObstracle() = 0;
};
