#pragma once
// The frames of a real-time host: at most one a display refresh, whatever asks for them.

#include "hosts/realtime/display.h"

namespace plim::realtime {

class FramePace {
  public:
    explicit FramePace(Display& display) : display_(display) {}

    // Presents the machine's screen if the display's refresh allows it at `wall`: kForever when it
    // did (or nothing visible had changed), else the moment it will.
    platform::Nanoseconds present(const platform::Machine& machine, platform::Nanoseconds wall) {
        if (wall < next_frame_) {
            return next_frame_;
        }
        if (display_.present(machine)) {
            // A little less than a period, so that a present that waits for the display's
            // refresh does not miss the next one.
            next_frame_ = wall + display_.frame_period() * 9 / 10;
        }
        return platform::kForever;
    }

  private:
    Display& display_;
    platform::Nanoseconds next_frame_ = 0;
};

}  // namespace plim::realtime
