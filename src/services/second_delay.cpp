/*
 * Counts changes of the tick counter's low byte within a single request, sleeping from tick to
 * tick.
 */
#include "services/second_delay.h"

namespace plim::services {

void WaitSeconds(RunTime& runtime, std::uint16_t count) {
    runtime.request([&] {
        const auto& timer = runtime.machine().timer;
        for (int unit = 0; unit < count; ++unit) {
            for (int change = 0; change < 18; ++change) {
                const std::uint8_t noted = timer.tick_low_byte();
                while (timer.tick_low_byte() == noted) {
                    // If the wait returns before the byte has changed, the loop simply waits
                    // again.
                    runtime.wait(timer.time_of_tick(timer.ticks() + 1), platform::Wake::AtDeadline);
                }
            }
        }
    });
}

}  // namespace plim::services
