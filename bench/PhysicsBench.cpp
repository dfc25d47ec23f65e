// Physics step cost: one body running back and forth through a row of static triggers, one fixed step
// including the contact dispatch; and one ground ray cast among them.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

using namespace engine;

namespace {

class EntryCounter : public Component {
public:
    int64_t entries = 0;
    void OnTriggerEnter(Collider&) override { ++entries; }
};

// Triggers 1 unit wide every 2 units along x; the body crosses one every 4 steps.
struct TriggerRow {
    World world;
    RigidBody* body = nullptr;
    EntryCounter* counter = nullptr;
    float end = 0;

    explicit TriggerRow(int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            GameObject& t = world.CreateObject("Trigger");
            t.transform().SetPosition(Vec3(2.0f * static_cast<float>(i), 0, 0));
            t.AddComponent<BoxCollider>()->isTrigger = true;
        }
        GameObject& ground = world.CreateObject("Ground");
        ground.transform().SetPosition(Vec3(0, -2, 0));
        ground.AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
        GameObject& ball = world.CreateObject("Ball");
        ball.transform().SetPosition(Vec3(-1, 0, 0));
        ball.AddComponent<SphereCollider>()->radius = 0.25f;
        body = ball.AddComponent<RigidBody>();
        body->useGravity = false;
        counter = ball.AddComponent<EntryCounter>();
        end = 2.0f * static_cast<float>(n);
        body->SetVelocity(Vec3(25, 0, 0));
        PhysicsSystem::Of(world).FixedStep(Time::kFixedDeltaTime);
    }
    void Step() {
        PhysicsSystem::Of(world).FixedStep(Time::kFixedDeltaTime);
        float x = body->position().x;
        if (x > end) body->SetVelocity(Vec3(-25, 0, 0));
        if (x < -1) body->SetVelocity(Vec3(25, 0, 0));
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    TriggerRow row(state.range(0));
    for (auto _ : state) row.Step();
    state.counters["entries"] = static_cast<double>(row.counter->entries);
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000);

void BM_Raycast(benchmark::State& state) {
    TriggerRow row(state.range(0));
    PhysicsSystem& physics = PhysicsSystem::Of(row.world);
    for (auto _ : state) {
        auto hit = physics.Raycast(Vec3(1, 0, 0), Vec3(0, -1, 0), 5);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast)->Arg(1000);

}  // namespace
