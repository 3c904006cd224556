#pragma once
// The wall clock of a real-time host on a system with a monotonic clock.

#include <chrono>

#include "hosts/realtime/wall_clock.h"

namespace plim::realtime {

class SteadyWallClock final : public WallClock {
  public:
    using Clock = std::chrono::steady_clock;

    platform::Nanoseconds now() const override { return wall_of(Clock::now()); }
    static platform::Nanoseconds wall_of(Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    }
};

}  // namespace plim::realtime
