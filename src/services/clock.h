#pragma once
// The time of day as the program reads it: seconds since midnight in single precision.

#include <cstdint>

#include "services/numbers.h"
#include "services/runtime.h"

namespace plim::services {

class Clock {
  public:
    explicit Clock(RunTime& runtime) : runtime_(runtime) {}

    // (((hours x 60 + minutes) x 60 + seconds) x 100 + hundredths) / 100, in steps of a clock
    // tick, back to 0 at midnight.
    Single seconds_since_midnight();

  private:
    RunTime& runtime_;
    // The last reading and its tick: the reading changes only with the tick count.
    std::int64_t read_at_tick_ = -1;
    Single reading_ = 0;
};

}  // namespace plim::services
