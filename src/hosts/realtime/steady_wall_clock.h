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

    explicit SteadyWallClock(std::int64_t speed = 1)
        : speed_(speed), epoch_(wall_of(Clock::now())) {}

    platform::Nanoseconds now() const override { return wall_at(Clock::now()); }
    std::int64_t speed() const override { return speed_; }

    // This clock's time at a moment of the system's clock.
    platform::Nanoseconds wall_at(Clock::time_point t) const {
        return epoch_ + (wall_of(t) - epoch_) * speed_;
    }

  private:
    static platform::Nanoseconds wall_of(Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    }

    std::int64_t speed_ = 1;
    platform::Nanoseconds epoch_ = 0;
};

}  // namespace plim::realtime
