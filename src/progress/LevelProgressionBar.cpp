#include "progress/LevelProgressionBar.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"
#include "player/RunScreens.h"

GOBBLE_REGISTER(LevelProgressionBar) {
    GOBBLE_FIELD(scoreUI);
    GOBBLE_FIELD(LProgressBar);
    GOBBLE_FIELD(End);
    GOBBLE_FIELD(player);
    GOBBLE_FIELD(current);
    GOBBLE_OP(Highest);
}

namespace {
// The whole part toward zero; NaN (a boss that fell away, a broken End) shows 0.
float WholePart(float v) {
    return std::isnan(v) ? 0.0f : std::trunc(v);
}
}  // namespace

void LevelProgressionBar::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    engine::GameObject* end = End.get();
    engine::GameObject* runner = player.get();
    if (end && runner) Maxvalue = std::fabs(end->transform().position().z - runner->transform().position().z);
    if (engine::Slider* bar = LProgressBar.get()) bar->SetValue(0);
}

void LevelProgressionBar::Update() {
    engine::Slider* bar = LProgressBar.get();
    engine::GameObject* end = End.get();
    engine::GameObject* runner = player.get();
    if (!bar || !end || !runner) return;
    // With End level with the player at the start there is no distance to measure: the bar stays full.
    float d = 0;
    if (Maxvalue != 0) {
        d = std::fabs((end->transform().position().z - runner->transform().position().z) / Maxvalue * 100.0f);
    }
    current = bar->maxValue() - d;
    bar->SetValue(WholePart(current));
}
