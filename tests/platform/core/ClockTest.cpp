// The local hour and the fixed hour tests pin it to.
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace engine {
namespace {

int SystemHour() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour;
}

TEST(ClockTest, AFixedHourWinsUntilCleared) {
    Clock clock;
    clock.SetHourForTest(21);
    EXPECT_EQ(clock.LocalHour(), 21);
    clock.SetHourForTest(0);
    EXPECT_EQ(clock.LocalHour(), 0);
    clock.SetHourForTest(24);
    EXPECT_EQ(clock.LocalHour(), 0);
    clock.SetHourForTest(-1);
    EXPECT_EQ(clock.LocalHour(), 23);

    clock.SetHourForTest(std::nullopt);
    const int before = SystemHour();
    const int hour = clock.LocalHour();
    const int after = SystemHour();
    EXPECT_TRUE(hour == before || hour == after) << hour;  // the hour may turn between the reads
}

}  // namespace
}  // namespace engine
