/*
 * Counts game time through the delay, then each frame rewrites the alpha of its renderers'
 * materials, and destroys the object once alpha reaches zero.
 */
#include "platform/fx/FadeAway.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(FadeAway) {
    GOBBLE_FIELD(delay);
    GOBBLE_FIELD(duration);
}

float FadeAway::opacity() const {
    if (age_ <= delay) return 1;
    if (duration <= 0) return 0;
    // With delay 2 and duration 1, an age of 2.25 gives 0.75.
    return std::clamp(1 - (age_ - delay) / duration, 0.0f, 1.0f);
}

void FadeAway::Update() {
    if (gone_) return;
    age_ += world().time().deltaTime;
    if (age_ <= delay) return;
    const float alpha = opacity();
    SetOpacity(alpha);
    if (alpha <= 0) {
        gone_ = true;
        world().Destroy(&gameObject());
    }
}

void FadeAway::SetOpacity(float alpha) {
    // Full alphas are captured once, before any change, so each frame scales the original value
    // instead of compounding. material() gives each renderer its own copy, so shared materials
    // keep their alpha.
    if (!fading_) {
        fading_ = true;
        for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) {
            shapes_.emplace_back(r, r->material().color.a);
        }
    }
    for (auto& [shape, full] : shapes_) {
        if (MeshRenderer* r = shape.get()) r->material().color.a = full * alpha;
    }
}

}  // namespace engine
