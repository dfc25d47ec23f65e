// Physics step cost: one body running back and forth through a row of static triggers, one fixed step
// including the contact dispatch; the same among static colliders nothing comes near; the same beside a
// sleeping wall of bricks that carry triggers; the step of the game scene's first level where the bot has
// played it to; and ground ray casts among the row.
#include <benchmark/benchmark.h>

#include "app/bot/Bot.h"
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

// A ball that runs back and forth through four triggers in a row along x, at height y and depth z.
struct Shuttle {
    RigidBody* body = nullptr;
    EntryCounter* counter = nullptr;

    Shuttle(World& world, float y, float z) {
        for (int i = 0; i < 4; ++i) {
            GameObject& t = world.CreateObject("Trigger");
            t.transform().SetPosition(Vec3(2.0f * static_cast<float>(i), y, z));
            t.AddComponent<BoxCollider>()->isTrigger = true;
        }
        GameObject& ball = world.CreateObject("Ball");
        ball.transform().SetPosition(Vec3(-1, y, z));
        ball.AddComponent<SphereCollider>()->radius = 0.25f;
        body = ball.AddComponent<RigidBody>();
        body->useGravity = false;
        counter = ball.AddComponent<EntryCounter>();
    }
    // One fixed step per iteration while the ball runs.
    void Run(benchmark::State& state, PhysicsSystem& physics) {
        body->SetVelocity(Vec3(25, 0, 0));
        for (auto _ : state) {
            physics.FixedStep(Time::kFixedDeltaTime);
            float x = body->position().x;
            if (x > 8) body->SetVelocity(Vec3(-25, 0, 0));
            if (x < -1) body->SetVelocity(Vec3(25, 0, 0));
        }
        state.counters["entries"] = static_cast<double>(counter->entries);
    }
};

// A body crossing four triggers near the origin while N static triggers and N static boxes stand far off:
// what nothing moves near should cost nothing, so the step costs the same for every N.
void BM_PhysicsStepAmongIdle(benchmark::State& state) {
    World world;
    const int64_t n = state.range(0);
    for (int64_t i = 0; i < n; ++i) {
        GameObject& t = world.CreateObject("Idle trigger");
        t.transform().SetPosition(Vec3(100.0f + 2.0f * static_cast<float>(i), 0, 0));
        t.AddComponent<BoxCollider>()->isTrigger = true;
        GameObject& b = world.CreateObject("Idle box");
        b.transform().SetPosition(Vec3(100.0f + 2.0f * static_cast<float>(i), 0, 5));
        b.AddComponent<BoxCollider>();
    }
    Shuttle shuttle(world, 0, 0);
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    // Settling in: new colliders are placed at the first step and may be sorted out over the next few.
    for (int i = 0; i < 4; ++i) physics.FixedStep(Time::kFixedDeltaTime);
    shuttle.Run(state, physics);
}
BENCHMARK(BM_PhysicsStepAmongIdle)->Arg(0)->Arg(1000)->Arg(10000);

// A body crossing four triggers beside a wall of N bricks at rest on the ground, each brick a body that
// carries a trigger a little larger than itself, as the first level's wall does: once the wall sleeps, the
// step should cost the same for every N.
void BM_PhysicsStepBesideSleepingWall(benchmark::State& state) {
    World world;
    const int64_t n = state.range(0);
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>()->size = Vec3(200, 1, 40);
    constexpr int64_t kColumns = 16;
    for (int64_t i = 0; i < n; ++i) {
        GameObject& brick = world.CreateObject("Brick");
        brick.transform().SetPosition(Vec3(1.25f * static_cast<float>(i % kColumns),
                                           0.3f + 0.62f * static_cast<float>(i / kColumns), 6));
        brick.transform().SetLocalScale(Vec3(1.2f, 0.6f, 0.6f));
        brick.AddComponent<BoxCollider>();
        brick.AddComponent<RigidBody>()->mass = 0.3f;
        GameObject& brush = world.CreateObject("Brush", &brick.transform());
        brush.transform().SetLocalPosition(Vec3(0));
        auto* volume = brush.AddComponent<BoxCollider>();
        volume->size = Vec3(1.15f, 1.3f, 1.4f);
        volume->isTrigger = true;
    }
    Shuttle shuttle(world, 0.5f, -4);
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    // The wall settles and falls asleep.
    for (int i = 0; i < 600; ++i) physics.FixedStep(Time::kFixedDeltaTime);
    if (physics.awakeBodyCount() != 0) {
        state.SkipWithError("the wall did not fall asleep");
        return;
    }
    shuttle.Run(state, physics);
}
BENCHMARK(BM_PhysicsStepBesideSleepingWall)->Arg(0)->Arg(16)->Arg(32);

// The game scene's first level as the bot has played it for N frames (its brick wall stands ahead,
// asleep): one physics step of that scene, contacts included.
void BM_GameScenePhysicsStep(benchmark::State& state) {
    World world;
    if (world.LoadSceneNow("game")) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    bot::Bot player(world);
    for (int64_t f = 0; f < state.range(0); ++f) {
        player.Step();
        world.Frame();
    }
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    for (auto _ : state) physics.FixedStep(Time::kFixedDeltaTime);
    state.counters["bodies"] = physics.bodyCount();
    state.counters["awake"] = physics.awakeBodyCount();
    state.counters["colliders"] = physics.colliderCount();
    state.counters["pairs"] = physics.contactPairCount();
}
BENCHMARK(BM_GameScenePhysicsStep)->Arg(900);

void BM_Raycast(benchmark::State& state) {
    TriggerRow row(state.range(0));
    PhysicsSystem& physics = PhysicsSystem::Of(row.world);
    for (auto _ : state) {
        auto hit = physics.Raycast(Vec3(1, 0, 0), Vec3(0, -1, 0), 5);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast)->Arg(1000);

// Ground rays at every trigger of the row in turn, as a runner casts them on its way along a track.
void BM_RaycastAlongRow(benchmark::State& state) {
    TriggerRow row(state.range(0));
    PhysicsSystem& physics = PhysicsSystem::Of(row.world);
    int64_t i = 0;
    for (auto _ : state) {
        auto hit = physics.Raycast(Vec3(2.0f * static_cast<float>(i) + 1, 0, 0), Vec3(0, -1, 0), 5);
        benchmark::DoNotOptimize(hit);
        if (++i == state.range(0)) i = 0;
    }
}
BENCHMARK(BM_RaycastAlongRow)->Arg(1000);

}  // namespace

namespace {

// Loading an object that carries `n` colliders of its own, with a body (one compound of n children) or
// without (n static colliders): adding them, the first sync that places them all in Bullet, and
// destroying the object while the world goes on. Time per collider should stay flat as n grows.
void BM_CollidersOnOneObject(benchmark::State& state) {
    const int64_t n = state.range(0);
    const bool withBody = state.range(1) != 0;
    for (auto _ : state) {
        World world;
        GameObject& heap = world.CreateObject("Heap");
        for (int64_t i = 0; i < n; ++i) {
            auto* box = heap.AddComponent<BoxCollider>();
            box->center = Vec3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0);
        }
        if (withBody) heap.AddComponent<RigidBody>()->isKinematic = true;
        PhysicsSystem::Of(world).FixedStep(Time::kFixedDeltaTime);
        world.Destroy(&heap);
        world.Frame();
        benchmark::DoNotOptimize(&world);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CollidersOnOneObject)
    ->ArgsProduct({{2000, 4000, 8000, 16000, 32000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
