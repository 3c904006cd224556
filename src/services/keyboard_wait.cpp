/*
 * Turns a limit in seconds into a deadline on the machine's tick timer and waits for it as one
 * run-time request.
 */
#include "services/keyboard_wait.h"

#include "services/numbers.h"

namespace plim::services {

void KeyboardWait::wait_for_key(std::int32_t seconds) {
    runtime_.request([&] {
        if (seconds < 0) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "sleep");
        }
        const auto& machine = runtime_.machine();
        // For 10 seconds this is 180 + 2 = 182 ticks.
        const std::int64_t ticks =
            std::int64_t{18} * seconds + round_to_integer(static_cast<Extended>(seconds) / 5);
        const platform::Nanoseconds deadline =
            seconds == 0 ? platform::kForever
                         : machine.timer.time_of_tick(machine.timer.ticks() + ticks);
        runtime_.wait_for_key(deadline);
    });
}

}  // namespace plim::services
