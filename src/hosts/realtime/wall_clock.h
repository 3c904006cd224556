#pragma once
// The wall clock of a real-time host: wall time in nanoseconds since an epoch of the clock's own;
// it never goes back. For a test it may run a whole number of times faster than the system's
// clock, so that a whole game in real time takes a fraction of its length.

#include <cstdint>

#include "platform/timer.h"

namespace plim::realtime {

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual platform::Nanoseconds now() const = 0;
    // How many times faster than the system's clock this clock runs: 1 but in tests.
    virtual std::int64_t speed() const { return 1; }
    // How long a span of this clock's time lasts by the system's clock, as a wait for it does.
    platform::Nanoseconds system_span(platform::Nanoseconds wall_span) const {
        return wall_span / speed();
    }
};

// How a wall clock made from a system's monotonic clock reads it: from `epoch`, a moment of the
// system's clock at which both read the same, `speed` of its nanoseconds for each of the system's.
struct WallPace {
    std::int64_t speed = 1;
    platform::Nanoseconds epoch = 0;

    platform::Nanoseconds wall_at(platform::Nanoseconds system) const {
        return epoch + (system - epoch) * speed;
    }
};

}  // namespace plim::realtime
