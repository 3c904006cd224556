#include "services/keyboard_wait.h"

#include "services/numbers.h"

namespace plim::services {

void KeyboardWait::wait_for_key(std::int32_t seconds) {
    runtime_.request([&] {
        if (seconds < 0) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "sleep");
        }
        auto& machine = runtime_.machine();
        const auto presses = machine.keyboard.ordinary_presses();
        const std::int64_t ticks =
            std::int64_t{18} * seconds + round_to_integer(static_cast<Extended>(seconds) / 5);
        const platform::Nanoseconds deadline =
            seconds == 0 ? platform::kForever : machine.timer.time_of_tick(machine.timer.ticks() + ticks);
        while (machine.keyboard.ordinary_presses() == presses && runtime_.now() < deadline) {
            runtime_.wait(deadline, platform::Wake::OnKeyboard);
            runtime_.break_check();
        }
    });
}

}  // namespace plim::services
