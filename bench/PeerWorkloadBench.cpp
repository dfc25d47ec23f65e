// A fixed workload measured side by side with a mainstream engine: a 600 m straight track of 30 ground
// tiles, N one-metre triggers in three lanes, 200 components doing a little arithmetic each frame, ten
// sequences looping on half-second waits, and one capsule runner at 10 m/s under gravity that changes
// lane every 2 s and casts a 1.2 m ground ray every frame. One physics step per 1/60 s frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

using namespace engine;

namespace {

// Matches the ground built below: 30 tiles of 20 m, centred at z = 10, 30, ... 590, cover 0 to
// 600.
constexpr float kTrack = 600;
constexpr float kLanes[3] = {-1.5f, 0.0f, 1.5f};

class Busywork : public Component {
public:
    float value = 1;
    // The value starts at 1 and only positive terms are added, so the square root never sees a
    // negative number. The 0.999 decay balances the growth: at 1/60 s a frame it levels off near
    // 279 instead of growing without limit.
    void Update() override { value = value * 0.999f + std::sqrt(value + 1.0f) * world().time().deltaTime; }
};

class Ticker : public Component {
public:
    int64_t ticks = 0;
    // All ten sequences run on one Ticker and add to the same ticks, so the total rises by about
    // 20 per simulated second.
    Sequence Loop() {
        for (;;) {
            ++ticks;
            co_await WaitSeconds{0.5f};
        }
    }
};

// Steers by setting the velocity each frame and leaves the movement to physics. The body pointer
// must be set before the first Update, which uses it unchecked.
class Runner : public Component {
public:
    RigidBody* body = nullptr;
    int64_t enters = 0, exits = 0, rayHits = 0;
    int lane = 1;
    int step = 1;
    float laneTimer = 0;

    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    void Update() override {
        float dt = world().time().deltaTime;
        laneTimer += dt;
        if (laneTimer >= 2) {
            // Subtracting the period instead of zeroing the timer carries the overshoot into the
            // next one, so lane changes do not drift.
            laneTimer -= 2;
            // Turns round at the outer lanes, which keeps lane a valid index into kLanes. From
            // lane 1 with step 1 it goes 2, 1, 0, 1, 2 and so on.
            if (lane + step < 0 || lane + step > 2) step = -step;
            lane += step;
        }
        Vec3 p = transform().position();
        Vec3 v = body->velocity();
        // Sideways speed is proportional to the distance left: 1.5 m away gives 12 m/s, fading to
        // zero at the lane's centre. The vertical speed is passed through so that gravity keeps
        // acting.
        body->SetVelocity({(kLanes[lane] - p.x) * 8.0f, v.y, 10.0f});
        if (PhysicsSystem::Of(world()).Raycast(p, {0, -1, 0}, 1.2f)) ++rayHits;
        // Round and round the same track.
        if (p.z > kTrack - 10) transform().SetPosition({p.x, p.y, 5});
    }
};

void BM_PeerWorkload(benchmark::State& state) {
    WorldOptions options;
    options.fixedFrameTime = 1.0f / 60;
    options.fixedStep = 1.0f / 60;
    World world(std::move(options));
    for (int i = 0; i < 30; ++i) {
        GameObject& tile = world.CreateObject("Tile");
        tile.tag = "Ground";
        // With a height of 1 and its centre at -0.5, the tile's top lies at y = 0.
        tile.transform().SetPosition({0, -0.5f, 10.0f + 20.0f * static_cast<float>(i)});
        tile.AddComponent<BoxCollider>()->size = {8, 1, 20};
    }
    const int64_t n = state.range(0);
    for (int64_t i = 0; i < n; ++i) {
        GameObject& t = world.CreateObject("Trigger");
        // Spreads the triggers evenly whatever n is. 300 of them stand 2 m apart, from z = 1 to
        // 599; 3000 stand 0.2 m apart, so those in one lane are 0.6 m apart and the runner is
        // inside more than one at a time.
        float z = (static_cast<float>(i) + 0.5f) * kTrack / static_cast<float>(n);
        t.transform().SetPosition({kLanes[i % 3], 0.5f, z});
        t.AddComponent<BoxCollider>()->isTrigger = true;
    }
    for (int i = 0; i < 200; ++i) world.CreateObject("Busy").AddComponent<Busywork>();
    Ticker* ticker = world.CreateObject("Ticker").AddComponent<Ticker>();
    for (int i = 0; i < 10; ++i) ticker->StartSequence(ticker->Loop());
    GameObject& player = world.CreateObject("Player");
    // Half the capsule's height is 0.4, so it starts 1 cm above the ground, in the middle lane
    // that Runner's lane = 1 stands for.
    player.transform().SetPosition({0, 0.41f, 5});
    auto* capsule = player.AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 0.8f;
    auto* body = player.AddComponent<RigidBody>();
    body->constraints = RigidBodyConstraints::FreezeRotation();
    auto* runner = player.AddComponent<Runner>();
    runner->body = body;
    world.Frame();

    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    // These counters are totals since the world was built, including the untimed first frame, so
    // they grow with the number of iterations; compare them between runs only relative to the
    // frames run.
    state.counters["enters"] = static_cast<double>(runner->enters);
    state.counters["exits"] = static_cast<double>(runner->exits);
    state.counters["ray_hits"] = static_cast<double>(runner->rayHits);
    state.counters["seq_ticks"] = static_cast<double>(ticker->ticks);
}
BENCHMARK(BM_PeerWorkload)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
