#pragma once
// The wall clock of a real-time host: wall time in nanoseconds since an epoch of the clock's own;
// it never goes back. For a test it may run a whole number of times faster than the system's
// clock, so that a whole game in real time takes a fraction of its length.

#include "platform/timer.h"

namespace plim::realtime {

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual platform::Nanoseconds now() const = 0;
    // How many times faster than the system's clock this clock runs: 1 but in tests. A wait for
    // a span of this clock's time lasts the span divided by it.
    virtual std::int64_t speed() const { return 1; }
};

}  // namespace plim::realtime
