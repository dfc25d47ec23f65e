// Kernel costs: per-frame Update dispatch, sequence resumes and template copies.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"

using namespace engine;

namespace {

class BenchTicker : public Component {
public:
    int32_t count = 0;
    void Update() override { ++count; }
    // Endless by design: a resume adds one and suspends again at WaitFrame. The coroutine reads
    // count through this, so the ticker must outlive every sequence made from it.
    Sequence Loop() {
        for (;;) {
            ++count;
            co_await WaitFrame{};
        }
    }
};

// Template data names the component type and its count field as text, as BM_Instantiate does
// below.
GOBBLE_REGISTER(BenchTicker) {
    type.Field("count", &BenchTicker::count);
}
GOBBLE_REGISTER_AT_LOAD(BenchTicker);

void BM_UpdateDispatch(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    for (int64_t i = 0; i < n; ++i) world.CreateObject("o").AddComponent<BenchTicker>();
    // The first frame starts the new components, so that one-off work stays out of the timing.
    world.Frame();
    for (auto _ : state) world.Frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

void BM_SequenceResume(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    GameObject& o = world.CreateObject("owner");
    // A component with no Update: the frame's cost is the resumes.
    auto* owner = o.AddComponent<Component>();
    auto* ticker = world.CreateObject("t").AddComponent<BenchTicker>();
    // Disabled so its own Update adds nothing to the frame; the sequences run on owner, and all n
    // of them raise this one ticker's count.
    ticker->SetEnabled(false);
    for (int64_t i = 0; i < n; ++i) owner->StartSequence(ticker->Loop());
    world.Frame();
    for (auto _ : state) world.Frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SequenceResume)->Arg(10000);

void BM_Instantiate(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    Json root = {{"name", "Layout"}, {"children", Json::array()}};
    // The root is an object too, so n of 500 gives 499 pieces and 500 objects, matching the items
    // counted.
    for (int64_t i = 0; i < n - 1; ++i) {
        root["children"].push_back({{"name", "Piece" + std::to_string(i)},
                                    {"tag", "Apple"},
                                    {"position", {i, 0, 2 * i}},
                                    {"components", {{{"type", "BenchTicker"}, {"count", 1}}}}});
    }
    Template tmpl("Bench/Layout", "bench", root);
    for (auto _ : state) {
        GameObject* copy = Instantiate(world, tmpl);
        benchmark::DoNotOptimize(copy);
        // Only the copy is timed. Destroying it and running a frame here keeps earlier copies from
        // piling up in the world.
        state.PauseTiming();
        world.Destroy(copy);
        world.Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Instantiate)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
