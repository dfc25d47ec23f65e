// The weak handle: made from a raw pointer only on purpose, and going through it once its target is
// gone stops the game with a line that says so instead of reading freed memory.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/World.h"

using namespace engine;

namespace {

static_assert(!std::is_convertible_v<GameObject*, Ref<GameObject>>,
              "a raw pointer turns into a handle only through an explicit Ref(...)");
static_assert(std::is_constructible_v<Ref<GameObject>, GameObject*>);
static_assert(std::is_convertible_v<std::nullptr_t, Ref<GameObject>>);

class Marker : public Component {
public:
    int hits = 0;
};

struct DeadAccess {
    const char* name;
    void (*use)(const Ref<Marker>&);
};

class RefDeathTest : public ::testing::TestWithParam<DeadAccess> {};

TEST_P(RefDeathTest, GoingThroughAHandleToADestroyedObjectStopsWithALogLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World world;
    GameObject& o = world.CreateObject("Target");
    Ref<Marker> ref(o.AddComponent<Marker>());
    GetParam().use(ref);
    EXPECT_EQ(ref->hits, 1);
    world.Destroy(&o);
    world.Frame();
    ASSERT_FALSE(ref);
    EXPECT_DEATH(GetParam().use(ref), "Ref<.*Marker> used after its target was destroyed");
}

TEST_P(RefDeathTest, GoingThroughAnEmptyHandleStopsWithALogLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref<Marker> empty;
    EXPECT_DEATH(GetParam().use(empty), "Ref<.*Marker> used .*while it was empty");
}

INSTANTIATE_TEST_SUITE_P(Access, RefDeathTest,
                         ::testing::Values(DeadAccess{"Arrow", [](const Ref<Marker>& r) { ++r->hits; }},
                                           DeadAccess{"Star", [](const Ref<Marker>& r) { ++(*r).hits; }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
