// The bot's campaign headless: frames per second over the first ten levels (bot, game and engine
// together, as `gobblerun-headless --bot --levels 10` runs them) and over one fixed level (the figure to
// compare builds by), and the time a level takes to load: the
// scene built from its data and its first frame, which starts every component.
#include <benchmark/benchmark.h>

#include <string>

#include "app/bot/Bot.h"
#include "economy/SaveKeys.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Resources.h"

namespace {

// The bot plays `levels` levels of the game scene from a save at `savedLevel` levels won, once per
// iteration, each in a fresh world; frames per second of bot, game and engine together.
void PlayLevels(benchmark::State& state, int levels, int savedLevel) {
    long long frames = 0;
    for (auto _ : state) {
        engine::World world;
        if (savedLevel > 0) world.prefs().SetInt(SaveKeys::kLevel, savedLevel);
        if (world.LoadSceneNow("game")) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        bot::Bot player(world);
        int won = 0;
        while (won < levels) {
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

void BM_BotTenLevels(benchmark::State& state) {
    PlayLevels(state, 10, 0);
}
BENCHMARK(BM_BotTenLevels)->Unit(benchmark::kSecond)->Iterations(2);

// The campaign's frame on one fixed level: the bot plays level 3 (walls, jump pads and holes, its boss)
// from the start scene's hand-over to the claim, from the same save each time.
void BM_CampaignFrame(benchmark::State& state) {
    PlayLevels(state, 1, 2);
}
BENCHMARK(BM_CampaignFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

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

// What a level's start adds to the loaded game scene: its layout copied under the level loader and the
// frame that starts its components. The template is cached after the first level that plays it.
void BM_LayoutLoad(benchmark::State& state) {
    const std::string path = "NewLevelsMain/Level" + std::to_string(state.range(0));
    engine::World world;
    if (world.LoadSceneNow("game")) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    std::string why;
    const std::shared_ptr<const engine::Template> layout = world.resources().Lookup(path, why);
    engine::GameObject* loader = world.Find("LevelLoader");
    if (!layout || !loader) {
        state.SkipWithError((path + ": " + why).c_str());
        return;
    }
    // The layout the scene started with is not part of what is measured.
    for (engine::Transform* child : loader->transform().children()) world.Destroy(&child->gameObject());
    world.Frame();
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(world, *layout, &loader->transform());
        world.Frame();
        state.PauseTiming();
        if (copy) world.Destroy(copy);
        world.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutLoad)->Arg(1)->Arg(5)->Arg(9)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

// A recorded run replayed: a script of N frames with a finger move in each, fed frame by frame. The time
// per frame stays flat as the script grows.
void BM_ReplayLongScript(benchmark::State& state) {
    const auto frames = static_cast<int>(state.range(0));
    std::string text = "f1 down 0 500 400\n";
    for (int f = 2; f <= frames; ++f) {
        text += 'f';
        text += std::to_string(f);
        text += " move 0 ";
        text += std::to_string(500 + f % 7);
        text += " 400\n";
    }
    std::string error;
    const std::optional<engine::InputScript> parsed = engine::InputScript::Parse(text, error);
    if (!parsed) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    engine::Input& input = engine::Input::Of(world);
    for (auto _ : state) {
        engine::InputScript script = *parsed;
        for (int f = 1; f <= frames; ++f) {
            script.Feed(input, static_cast<double>(f - 1) / 60.0, static_cast<uint64_t>(f));
            input.BeforeUpdate();
        }
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_ReplayLongScript)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

}  // namespace
