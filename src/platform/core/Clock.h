// The local wall-clock hour, which the game reads for time-of-day rewards; tests pin it.
#pragma once

#include <optional>

namespace engine {

class Clock {
public:
    // 0..23 from the system's local time, or the fixed hour while one is set.
    int LocalHour() const;
    // A fixed hour (taken modulo 24) wins until it is cleared with std::nullopt.
    void SetHourForTest(std::optional<int> hour);

private:
    std::optional<int> fixedHour_;
};

}  // namespace engine
