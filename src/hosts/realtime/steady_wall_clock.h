#pragma once
// The wall clock of a real-time host on a system with a monotonic clock, running at the system's
// pace or, for a test, a whole number of times faster from the moment it is made.

#include <chrono>
#include <cstdint>

#include "hosts/realtime/wall_clock.h"

namespace plim::realtime {

class SteadyWallClock final : public WallClock {
  public:
    using Clock = std::chrono::steady_clock;

    explicit SteadyWallClock(std::int64_t speed = 1) : pace_{speed, wall_of(Clock::now())} {}

    platform::Nanoseconds now() const override { return wall_at(Clock::now()); }
    std::int64_t speed() const override { return pace_.speed; }

    // This clock's time at a moment of the system's clock.
    platform::Nanoseconds wall_at(Clock::time_point t) const { return pace_.wall_at(wall_of(t)); }

  private:
    static platform::Nanoseconds wall_of(Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    }

    WallPace pace_;
};

}  // namespace plim::realtime
