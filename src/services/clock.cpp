/*
 * Reads the emulated time of day inside a runtime request, dividing in extended precision before
 * converting to single.
 */
#include "services/clock.h"

namespace plim::services {

Single Clock::seconds_since_midnight() {
    return runtime_.request([&] {
        const auto hundredths = runtime_.machine().timer.time_of_day_hundredths();
        return static_cast<Single>(static_cast<Extended>(hundredths) / 100);
    });
}

}  // namespace plim::services
