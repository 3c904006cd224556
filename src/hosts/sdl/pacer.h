#pragma once
// Holds emulated time to the wall clock. The program may run ahead of the wall clock by up to
// about a display frame before it has to sleep, so it sleeps seldom (each wake-up costs more than
// the passes it runs); when it falls behind by more than a little, the lag is forgiven instead of
// made up, so it never races to catch up.

#include "platform/timer.h"

namespace plim::sdl {

class Pacer {
  public:
    struct Limits {
        platform::Nanoseconds run_ahead = 16'000'000;
        platform::Nanoseconds forgiven_after = 10'000'000;
    };

    Pacer() = default;
    explicit Pacer(Limits limits) : limits_(limits) {}

    // The emulated time that the wall clock has reached, `wall` being the wall time since the
    // program started.
    platform::Nanoseconds reached(platform::Nanoseconds wall) const { return wall - lag_; }
    // The wall time since the start at which the wall clock reaches emulated time `t`.
    platform::Nanoseconds wall_time_of(platform::Nanoseconds t) const { return t + lag_; }
    // How much emulated time lags the wall clock, from forgiven lateness.
    platform::Nanoseconds lag() const { return lag_; }

    // Forgives the lateness of a program that the wall clock has passed by more than the limit
    // on its way to emulated time `deadline`. Returns whether it did.
    bool forgive_lateness(platform::Nanoseconds wall, platform::Nanoseconds deadline);

    // Whether the program must wait before emulated time may reach `deadline`.
    bool must_wait(platform::Nanoseconds wall, platform::Nanoseconds deadline) const {
        return deadline > reached(wall) + limits_.run_ahead;
    }

  private:
    Limits limits_{};
    platform::Nanoseconds lag_ = 0;
};

}  // namespace plim::sdl
