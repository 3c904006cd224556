/*
 * Merges a fixed script with an optional live source by serving whichever is due earlier. A host
 * asks next for the time, lets the machine reach it, then calls take.
 */
#include "hosts/common/input_schedule.h"

#include <algorithm>

namespace plim::hosts {

using platform::kForever;
using platform::Nanoseconds;

Nanoseconds InputSchedule::next_scripted(Nanoseconds now) const {
    return script_over() ? kForever : std::max(script_[next_scripted_].at, now);
}

Nanoseconds InputSchedule::next(Nanoseconds now) const {
    const Nanoseconds generated = source_ ? source_->next_action(now) : kForever;
    return std::min(next_scripted(now), generated);
}

std::optional<Input> InputSchedule::take(const platform::Machine& machine) {
    const Nanoseconds now = machine.timer.now();
    // The caller must have waited for next(): the script is read below without a test for its end.
    if (source_ && source_->next_action(now) <= next_scripted(now)) {
        return source_->act(machine);
    }
    return script_[next_scripted_++].input;
}

bool InputSchedule::keys_remain() const {
    return std::any_of(
        script_.begin() + static_cast<std::ptrdiff_t>(next_scripted_), script_.end(),
        [](const TimedInput& input) { return std::holds_alternative<platform::Key>(input.input); });
}

}  // namespace plim::hosts
