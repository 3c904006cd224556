/*
 * Checks a tone's ranges, turns its length into steps, waits out the tone still sounding and
 * starts the new one.
 */
#include "services/tone.h"

#include <algorithm>

#include "services/numbers.h"

namespace plim::services {

void Tone::play(int frequency_hz, double duration_ticks) {
    runtime_.request([&] {
        auto& machine = runtime_.machine();
        const bool valid = frequency_hz >= 37 && frequency_hz <= 32767 && duration_ticks >= 0 &&
                           duration_ticks <= 65535;
        if (!valid) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "tone");
        }
        // Handled before the wait below, so silence cuts the current tone short.
        if (duration_ticks == 0) {
            machine.speaker.silence(runtime_.now());
            return;
        }
        const std::int64_t r = std::min<std::int64_t>(
            round_to_integer(static_cast<Extended>(22) * duration_ticks), 65535);
        if (r == 0) {
            return;
        }
        // A key can end the wait early, so the time is checked again each round.
        while (runtime_.now() < machine.speaker.busy_until()) {
            runtime_.wait(machine.speaker.busy_until(), platform::Wake::OnKeyboard);
            runtime_.break_check();
        }
        // A duration of 2 gives r = 44 and 44 + 22 = 66 steps, or 66/32 ticks.
        const std::int64_t steps = r + r / 2;
        const platform::Nanoseconds length =
            platform::pit_clocks_to_ns(steps * platform::kPitClocksPerTick / 32);
        machine.speaker.start_tone(runtime_.now(), frequency_hz, length, duration_ticks);
    });
}

}  // namespace plim::services
