// Animator costs: a frame of many animators playing looping clips with events and parameter transitions.
#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

class BenchStepCounter : public Component {
public:
    int32_t steps = 0;
    void Step() { ++steps; }
};
GOBBLE_REGISTER(BenchStepCounter) {
    type.Op("Step", &BenchStepCounter::Step);
}

// A soldier-like graph: an idle loop with a footstep event, a swing on a bool, back on the clip's end.
AnimatorControllerRef SoldierGraph() {
    std::string error;
    return AnimatorController::FromJson(Json::parse(R"({
      "parameters": {"SwordHit": "bool", "moveright": "bool", "death": "trigger"},
      "clips": [{"name": "Walk", "length": 0.8, "loop": true, "events": [{"time": 0.2, "op": "Step"},
                                                                         {"time": 0.6, "op": "Step"}]},
                {"name": "Swing", "length": 0.5, "events": [{"time": 0.25, "op": "Step"}]},
                {"name": "Die", "length": 1}],
      "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Swing", "clip": "Swing"}, {"name": "Die", "clip": "Die"}],
      "transitions": [{"from": "any", "to": "Die", "when": [{"param": "death"}]},
                      {"from": "Walk", "to": "Swing", "when": [{"param": "SwordHit", "is": true}]},
                      {"from": "Swing", "to": "Walk", "exitTime": 1}]})"),
                                        error);
}

void BM_AnimatorFrame(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    auto graph = SoldierGraph();
    std::vector<Animator*> animators;
    for (int64_t i = 0; i < n; ++i) {
        GameObject& o = world.CreateObject("Soldier");
        o.AddComponent<BenchStepCounter>();
        auto* a = o.AddComponent<Animator>();
        a->SetController(graph);
        animators.push_back(a);
    }
    world.Frame();
    uint64_t frame = 0;
    for (auto _ : state) {
        // A few swing each frame, as soldiers in reach do.
        Animator* a = animators[static_cast<size_t>(frame % static_cast<uint64_t>(n))];
        a->SetBool("SwordHit", frame % 2 == 0);
        ++frame;
        world.Frame();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorFrame)->Arg(200);

}  // namespace
