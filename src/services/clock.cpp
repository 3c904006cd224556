/*
 * Turns the machine timer's hundredths into seconds, recomputing only when the tick count has
 * moved.
 */
#include "services/clock.h"

namespace plim::services {

Single Clock::seconds_since_midnight() {
    return runtime_.request([&] {
        const auto& timer = runtime_.machine().timer;
        if (timer.ticks() != read_at_tick_) {
            read_at_tick_ = timer.ticks();
            // Divided in extended precision, then rounded once to single: 150 gives 1.5.
            reading_ =
                static_cast<Single>(static_cast<Extended>(timer.time_of_day_hundredths()) / 100);
        }
        return reading_;
    });
}

}  // namespace plim::services
