// On a result panel beside its claim delay: while the claim control is held back, a stand-in in its place
// fills from left to right, so the player sees the claim coming; it goes when the control shows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
}  // namespace engine

class LevelFailedClaim;

class ClaimWait : public engine::Component {
public:
    // The delay whose claim control this waits for.
    engine::Ref<LevelFailedClaim> hold;
    // The stand-in, shown while the claim control is hidden.
    engine::Ref<engine::GameObject> wait;
    // Its fill: the part of the delay gone by.
    engine::Ref<engine::Image> fill;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
};
