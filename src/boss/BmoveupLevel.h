// Marks a level layout whose fight is the ragdoll boss: when the layout is created it hides the scene's
// ordinary fight and shows the ragdoll one in its place, on the level numbers that have a ragdoll boss.
#pragma once

#include <string>

#include "platform/core/World.h"

class BmoveupLevel : public engine::Component {
public:
    // Paths of the scene's two fight objects; the layout cannot refer to scene objects.
    std::string ordinaryFight = "Ending/BossFight";
    std::string ragdollFight = "Ending/RagdollArena";

    // True once this layout has put the ragdoll fight in place.
    bool switched() const { return switched_; }

    void Awake() override;

private:
    bool switched_ = false;
};
