#pragma once
// The frames of a real-time host: at most one a display refresh, whatever asks for them. The
// display refreshes at the system's pace: on a wall clock that runs N times faster (a test's), a
// refresh lasts N of its periods.

#include <cstdint>

#include "hosts/realtime/display.h"
#include "hosts/realtime/wall_clock.h"

namespace plim::realtime {

class FramePace {
  public:
    FramePace(Display& display, const WallClock& clock)
        : display_(display), wall_speed_(clock.speed()) {}

    // Presents the machine's screen if the display's refresh allows it at `wall`: kForever when it
    // did (or nothing visible had changed), else the moment it will.
    platform::Nanoseconds present(const platform::Machine& machine, platform::Nanoseconds wall) {
        if (wall < next_frame_) {
            return next_frame_;
        }
        if (display_.present(machine)) {
            // A little less than a period, so that a present that waits for the display's
            // refresh does not miss the next one.
            next_frame_ = wall + display_.frame_period() * wall_speed_ * 9 / 10;
        }
        return platform::kForever;
    }

  private:
    Display& display_;
    std::int64_t wall_speed_ = 1;
    platform::Nanoseconds next_frame_ = 0;
};

}  // namespace plim::realtime
