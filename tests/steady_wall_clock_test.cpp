// The real-time hosts' wall clock on the system's steady clock: at the system's pace, or for a
// test a whole number of times faster from the moment it was made, so that it starts near the
// system's time and a second of the system's is that many of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "hosts/realtime/steady_wall_clock.h"

namespace plim::realtime {
namespace {

using Clock = SteadyWallClock::Clock;

platform::Nanoseconds system_time(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

TEST(SteadyWallClock, RunsItsSpeedTimesFasterThanTheSystemsClockFromWhenItWasMade) {
    for (const std::int64_t speed : {1, 8, 64}) {
        SCOPED_TRACE(speed);
        const Clock::time_point before = Clock::now();
        const SteadyWallClock clock(speed);
        const Clock::time_point after = Clock::now();
        EXPECT_EQ(clock.speed(), speed);
        // Made between `before` and `after`, when it read the system's time: a moment before
        // that is at most the span's `speed - 1` times earlier on it.
        const platform::Nanoseconds span = system_time(after) - system_time(before);
        EXPECT_LE(clock.wall_at(before), system_time(before));
        EXPECT_GE(clock.wall_at(before), system_time(before) - span * (speed - 1));
        for (const Clock::time_point t : {before, after + std::chrono::hours(24 * 365)}) {
            EXPECT_EQ(clock.wall_at(t + std::chrono::seconds(1)) - clock.wall_at(t),
                      speed * platform::kNanosecondsPerSecond);
        }
        const platform::Nanoseconds first = clock.now();
        EXPECT_GE(first, clock.wall_at(after));
        EXPECT_GE(clock.now(), first);
    }
}

}  // namespace
}  // namespace plim::realtime
