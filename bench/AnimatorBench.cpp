// Animator costs: a frame of many animators playing looping clips with events and parameter transitions,
// and a frame of many rigs whose clips pose their parts while they crossfade between two states.
#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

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
GOBBLE_REGISTER_AT_LOAD(BenchStepCounter);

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

constexpr const char* kRigParts[] = {"Body",      "Body/Head",       "Body/ArmL",     "Body/ArmL/HandL",
                                     "Body/ArmR", "Body/ArmR/HandR", "Body/LegL",     "Body/LegL/FootL",
                                     "Body/LegR", "Body/LegR/FootR", "Body/Head/Hat", "Body/Tail"};

// A clip that moves and turns every part of the rig along smooth looping curves of five keys.
Json RigClip(const char* name, float length, float swing) {
    Json curves = Json::array();
    int i = 0;
    for (const char* part : kRigParts) {
        const float a = swing * static_cast<float>(1 + i % 4);
        Json pos = Json::array();
        Json rot = Json::array();
        for (int k = 0; k <= 4; ++k) {
            const float t = length * static_cast<float>(k) / 4;
            const float s = k % 2 == 0 ? 0.0f : (k == 1 ? 1.0f : -1.0f);
            pos.push_back(Json::array({t, Json::array({0.01f * s * a, 0.1f * static_cast<float>(i), 0})}));
            rot.push_back(Json::array({t, Json::array({s * a, 0.5f * s * a, 0})}));
        }
        curves.push_back({{"path", part}, {"property", "position"}, {"interp", "smooth"}, {"keys", pos}});
        curves.push_back({{"path", part}, {"property", "rotation"}, {"interp", "smooth"}, {"keys", rot}});
        ++i;
    }
    return {{"name", name}, {"length", length}, {"loop", true}, {"curves", curves}};
}

// Run and Sprint hand over to each other at the end of every pass, fading over most of the next one, so
// nearly every rig is blending two clips in any frame.
AnimatorControllerRef RigGraph() {
    Json graph = {{"clips", Json::array({RigClip("Run", 0.6f, 20), RigClip("Sprint", 0.5f, 35)})},
                  {"states", Json::array({{{"name", "Run"}, {"clip", "Run"}},
                                          {{"name", "Sprint"}, {"clip", "Sprint"}}})},
                  {"transitions",
                   Json::array({{{"from", "Run"}, {"to", "Sprint"}, {"exitTime", 1}, {"duration", 0.4}},
                                {{"from", "Sprint"}, {"to", "Run"}, {"exitTime", 1}, {"duration", 0.4}}})}};
    std::string error;
    return AnimatorController::FromJson(graph, error);
}

void BM_AnimatorCurves(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    auto graph = RigGraph();
    for (int64_t i = 0; i < n; ++i) {
        GameObject& rig = world.CreateObject("Rig");
        for (const char* path : kRigParts) {
            std::string p(path);
            const size_t slash = p.rfind('/');
            Transform* parent =
                slash == std::string::npos ? &rig.transform() : rig.transform().Find(p.substr(0, slash));
            world.CreateObject(p.substr(slash == std::string::npos ? 0 : slash + 1), parent);
        }
        auto* a = rig.AddComponent<Animator>();
        a->SetController(graph);
        // Rigs out of step with each other, as a crowd is.
        a->Play(i % 2 == 0 ? "Run" : "Sprint", static_cast<float>(i % 10) / 10);
    }
    for (int i = 0; i < 60; ++i) world.Frame();
    for (auto _ : state) world.Frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorCurves)->Arg(200);

}  // namespace
