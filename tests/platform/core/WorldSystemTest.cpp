// Looking systems up by type: a lookup that found nothing finds a system added later, a base type finds
// the system derived from it, and a system going away with its world is found by none of the others.
// A service (`T::Of`) is made once per world, on first use, and runs in its phase.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"

using namespace engine;

namespace {

class CounterSystem : public WorldSystem {};
class FancyCounterSystem : public CounterSystem {};
class OtherSystem : public WorldSystem {};

// On its way out, asks the world for a system that went before it.
class Asker : public WorldSystem {
public:
    explicit Asker(World& w) : world(w) {}
    ~Asker() override { sawCounter = world.GetSystem<CounterSystem>() != nullptr; }
    World& world;
    static inline bool sawCounter = true;
};

// Counts how many were made, and notes when its phase's frame step reaches it.
class EarlyService : public WorldService<EarlyService> {
public:
    explicit EarlyService(World& w) : world(w) { ++made; }
    SystemPhase phase() const override { return SystemPhase::Input; }
    void BeforeUpdate() override { ++steps; }
    World& world;
    int steps = 0;
    static inline int made = 0;
};

TEST(WorldSystemTest, AServiceIsMadeOncePerWorldOnFirstUseAndRunsInItsPhase) {
    EarlyService::made = 0;
    World a, b;
    EXPECT_EQ(a.GetSystem<EarlyService>(), nullptr);
    EarlyService& inA = EarlyService::Of(a);
    EXPECT_EQ(&EarlyService::Of(a), &inA);
    EXPECT_EQ(a.GetSystem<EarlyService>(), &inA);
    EXPECT_EQ(&inA.world, &a);
    EXPECT_EQ(EarlyService::made, 1);
    EarlyService& inB = EarlyService::Of(b);
    EXPECT_NE(&inB, &inA);
    EXPECT_EQ(&inB.world, &b);
    EXPECT_EQ(EarlyService::made, 2);
    a.RunFrames(2);
    EXPECT_EQ(inA.steps, 2);
    EXPECT_EQ(inB.steps, 0);
}

TEST(WorldSystemTest, ALookupThatFoundNothingFindsASystemAddedAfterIt) {
    World world;
    EXPECT_EQ(world.GetSystem<CounterSystem>(), nullptr);
    EXPECT_EQ(world.GetSystem<OtherSystem>(), nullptr);
    OtherSystem& other = world.AddSystem(std::make_unique<OtherSystem>());
    EXPECT_EQ(world.GetSystem<OtherSystem>(), &other);
    EXPECT_EQ(world.GetSystem<CounterSystem>(), nullptr);
    auto& fancy = world.AddSystem(std::make_unique<FancyCounterSystem>());
    EXPECT_EQ(world.GetSystem<CounterSystem>(), &fancy);
    EXPECT_EQ(world.GetSystem<FancyCounterSystem>(), &fancy);
    EXPECT_EQ(world.GetSystem<OtherSystem>(), &other);
}

TEST(WorldSystemTest, TwoWorldsKeepTheirOwnSystems) {
    World a, b;
    auto& inA = a.AddSystem(std::make_unique<CounterSystem>());
    EXPECT_EQ(a.GetSystem<CounterSystem>(), &inA);
    EXPECT_EQ(b.GetSystem<CounterSystem>(), nullptr);
    auto& inB = b.AddSystem(std::make_unique<CounterSystem>());
    EXPECT_EQ(b.GetSystem<CounterSystem>(), &inB);
    EXPECT_EQ(a.GetSystem<CounterSystem>(), &inA);
}

TEST(WorldSystemTest, ASystemGoingAwayWithItsWorldNoLongerFindsTheOnesGoneBeforeIt) {
    Asker::sawCounter = true;
    {
        World world;
        world.AddSystem(std::make_unique<CounterSystem>());
        world.AddSystem(std::make_unique<Asker>(world));
        ASSERT_NE(world.GetSystem<CounterSystem>(), nullptr);
    }
    EXPECT_FALSE(Asker::sawCounter);
}

}  // namespace
