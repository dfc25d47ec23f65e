// Local hour from the C library's time zone rules.
#include "platform/core/Clock.h"

#include <ctime>

namespace engine {

int Clock::LocalHour() const {
    if (fixedHour_) return *fixedHour_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_hour;
}

void Clock::SetHourForTest(std::optional<int> hour) {
    if (hour) hour = ((*hour % 24) + 24) % 24;
    fixedHour_ = hour;
}

}  // namespace engine
