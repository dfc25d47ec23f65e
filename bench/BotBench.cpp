// The bot's campaign headless: frames per second over the first ten levels (bot, game and engine
// together, as `gobblerun-headless --bot --levels 10` runs them), and the time a level takes to load: the
// scene built from its data and its first frame, which starts every component.
#include <benchmark/benchmark.h>

#include "app/bot/Bot.h"
#include "platform/core/World.h"

namespace {

void BM_BotTenLevels(benchmark::State& state) {
    long long frames = 0;
    for (auto _ : state) {
        engine::World world;
        if (world.LoadSceneNow("game")) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        bot::Bot player(world);
        int won = 0;
        while (won < 10) {
            player.Step();
            world.Frame();
            ++frames;
            if (auto report = player.TakeReport()) {
                if (!report->won) {
                    state.SkipWithError(("lost: " + bot::FormatReport(*report)).c_str());
                    return;
                }
                ++won;
            }
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotTenLevels)->Unit(benchmark::kSecond)->Iterations(2);

void BM_LevelLoad(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        if (world.LoadSceneNow("game")) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        world.Frame();
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
