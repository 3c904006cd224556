#pragma once
// The wall clock of a real-time host: wall time in nanoseconds since an epoch of the clock's own;
// it never goes back.

#include "platform/timer.h"

namespace plim::realtime {

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual platform::Nanoseconds now() const = 0;
};

}  // namespace plim::realtime
