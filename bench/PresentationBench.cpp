// Per-frame costs of the presentation services: the camera brain placing the game's cameras, particle
// effects in flight, a native result message read through the JSON reader, a client-event dispatch and a
// one-shot sound on the null backend.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/services/EventBus.h"
#include "platform/services/Json.h"

namespace {

using namespace engine;

// The game runs five virtual cameras on a moving player; the brain updates every active one each frame.
void BM_CameraBrainUpdate(benchmark::State& state) {
    World world;
    GameObject& player = world.CreateObject("Player");
    for (int i = 0; i < state.range(0); ++i) {
        auto* cam = world.CreateObject("vcam" + std::to_string(i)).AddComponent<VirtualCamera>();
        cam->priority = i % 4;
        cam->follow = engine::Ref(&player);
        cam->lookAt = engine::Ref(&player);
        cam->aim.screenX = 0.33f;
        cam->aim.deadZoneWidth = 0.1f;
        cam->followStage.followOffset = {13, 7, 0};
    }
    CameraBrain& brain = CameraBrain::Of(world);
    world.Frame();
    float z = 0;
    for (auto _ : state) {
        z += 0.1f;
        player.transform().SetPosition({0, 0, z});
        brain.AfterLateUpdate();
        benchmark::DoNotOptimize(brain.pose());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CameraBrainUpdate)->Arg(5)->Arg(50);

// A frame with this many looping effects of 60 live particles each (a busy fight: confetti, blood, fire).
void BM_ParticleFrame(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& obj = world.CreateObject("Fx");
        obj.SetActive(false);
        auto* ps = obj.AddComponent<ParticleSystem>();
        ps->looping = true;
        ps->startLifetime = 1;
        ps->emissionRate = 60;
        ps->gravityModifier = 1;
        obj.SetActive(true);
    }
    world.RunFrames(90);
    for (auto _ : state) world.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParticleFrame)->Arg(1)->Arg(50);

// The reward result as the native side sends it, read the way the game's receiver reads it.
void BM_NativeMessageRead(benchmark::State& state) {
    const std::string message = R"({"type": "7", "msg": "1"})";
    for (auto _ : state) {
        JsonParseResult r = ParseJson(message);
        auto type = ParseInt32(MemberText(*r.value, "type").value_or(""));
        auto msg = MemberText(*r.value, "msg");
        benchmark::DoNotOptimize(type);
        benchmark::DoNotOptimize(msg);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NativeMessageRead);

class Listener : public ClientEventListener {
public:
    int calls = 0;
    void OnClientEventHandler(int32_t, const EventParams&) override { ++calls; }
};

void BM_EventDispatch(benchmark::State& state) {
    World world;
    EventBus& bus = EventBus::Of(world);
    std::vector<Listener> listeners(5);
    for (auto& l : listeners) bus.Register(1, l);
    for (auto _ : state) bus.Dispatch(1);
    benchmark::DoNotOptimize(listeners[0].calls);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventDispatch);

// One effect sound on the effects source, as every pick-up plays one; the frame lets ended shots go.
void BM_PlayOneShot(benchmark::State& state) {
    World world;
    auto* source = world.CreateObject("Effects").AddComponent<AudioSource>();
    AudioClipPtr crunch = AudioClips::Make("Crunch", 0.01f);
    for (auto _ : state) {
        source->PlayOneShot(crunch);
        world.Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayOneShot);

}  // namespace
