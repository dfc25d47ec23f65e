/*
 * Starts one timed sequence on the first enable, which then loads the game scene.
 */
#include "flow/SwitchScene.h"

#include "platform/scene/Reflection.h"

#include "platform/core/World.h"

GOBBLE_REGISTER(SwitchScene) {
    GOBBLE_FIELD(timer);
    GOBBLE_FIELD(isSwich);
}

namespace {

constexpr float kSplashSeconds = 1.5f;
constexpr int kGameScene = 1;

}  // namespace

void SwitchScene::OnEnable() {
    // Without this guard, enabling again would start a second countdown and another load.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    StartSequence(Switch());
}

engine::Sequence SwitchScene::Switch() {
    co_await engine::WaitSeconds{kSplashSeconds};
    world().LoadScene(kGameScene);
}
