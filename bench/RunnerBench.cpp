// One frame of the first level with the run under way: every component, physics, sequences and cameras.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerController.h"

namespace {

void BM_RunnerFrame(benchmark::State& state) {
    engine::World world;
    if (world.LoadSceneNow(1)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    world.Frame();
    engine::UISystem::Of(world).PressButton("Canvas/Menu/StartButton");
    world.RunFrames(100);
    PlayerController* player = PlayerController::instance(world).get();
    if (!player || !player->gamestarted) {
        state.SkipWithError("the run did not start");
        return;
    }
    PathFollower* follower = player->pathFollower.get();
    for (auto _ : state) {
        world.Frame();
        // Keep running over the same stretch of track.
        if (follower->distanceTravelled > 200) follower->distanceTravelled = 20;
    }
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
