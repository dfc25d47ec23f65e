// Looking systems up by type: a lookup that found nothing finds a system added later, a base type finds
// the system derived from it, and a system going away with its world is found by none of the others.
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
