#include "platform/timer.h"

#include <algorithm>

namespace plim::platform {
namespace {

__extension__ using Wide = __int128;

// Ticks per nanosecond as a fraction.
constexpr Wide kTickNumerator = kPitHz;
constexpr Wide kTickDenominator = Wide{kPitClocksPerTick} * kNanosecondsPerSecond;

}  // namespace

Nanoseconds pit_clocks_to_ns(std::int64_t clocks) {
    const Wide scaled = Wide{clocks} * kNanosecondsPerSecond;
    return static_cast<Nanoseconds>((scaled + kPitHz / 2) / kPitHz);
}

Timer::Timer(std::int64_t time_of_day_hundredths)
    : midnight_offset_(time_of_day_hundredths * (kNanosecondsPerSecond / 100)) {}

void Timer::advance_to(Nanoseconds t) { now_ = std::max(now_, t); }

std::int64_t Timer::ticks() const {
    const Wide since_midnight = Wide{midnight_offset_} + now_;
    return static_cast<std::int64_t>(since_midnight * kTickNumerator / kTickDenominator);
}

Nanoseconds Timer::time_of_tick(std::int64_t tick) const {
    // The first nanosecond at which floor(t * rate) reaches `tick`.
    const Wide since_midnight = (Wide{tick} * kTickDenominator + kTickNumerator - 1) / kTickNumerator;
    return std::max(now_, static_cast<Nanoseconds>(since_midnight - midnight_offset_));
}

std::int64_t Timer::time_of_day_hundredths() const {
    const Wide hundredths = Wide{ticks_since_midnight()} * kPitClocksPerTick * 100 / kPitHz;
    return static_cast<std::int64_t>(hundredths);
}

}  // namespace plim::platform
