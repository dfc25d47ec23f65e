// Input sampling when taps of one finger come faster than frames can show them (each frame shows one
// change of a finger): the taps wait their turn, and a frame should cost what it shows and what came in,
// not what is still waiting. Time per frame after `frames` frames of 100 taps each; it should stay flat
// as `frames` grows.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {

void PushTaps(Input& input, int taps) {
    for (int i = 0; i < taps; ++i) {
        input.PushTouchDown(0, {static_cast<float>(i), 0});
        input.PushTouchUp(0, {static_cast<float>(i), 0});
    }
}

void BM_SameFingerTapsPerFrame(benchmark::State& state) {
    constexpr int kTaps = 100;
    World world;
    Input& input = Input::Of(world);
    // The backlog this many frames of taps leave behind.
    for (int64_t f = 0; f < state.range(0); ++f) {
        PushTaps(input, kTaps);
        input.BeforeUpdate();
    }
    for (auto _ : state) {
        PushTaps(input, kTaps);
        input.BeforeUpdate();
    }
    state.counters["waiting"] = static_cast<double>(input.queuedEvents());
}
BENCHMARK(BM_SameFingerTapsPerFrame)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(200);

}  // namespace
