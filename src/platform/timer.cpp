#include "platform/timer.h"

#include <algorithm>
#include <limits>

namespace plim::platform {
namespace {

__extension__ using Wide = __int128;

// Ticks per nanosecond as a fraction.
constexpr Wide kTickNumerator = kPitHz;
constexpr Wide kTickDenominator = Wide{kPitClocksPerTick} * kNanosecondsPerSecond;
constexpr std::int64_t kHundredthsPerDay = 24 * 60 * 60 * 100;

}  // namespace

Nanoseconds pit_clocks_to_ns(std::int64_t clocks) {
    const Wide scaled = Wide{clocks} * kNanosecondsPerSecond;
    return static_cast<Nanoseconds>((scaled + kPitHz / 2) / kPitHz);
}

Timer::Timer(std::int64_t time_of_day_hundredths) : start_time_of_day_(time_of_day_hundredths) {
    // Start on the tick at which the clock first shows the given time.
    const Wide tick =
        (Wide{time_of_day_hundredths} * kTicksPerDay + kHundredthsPerDay - 1) / kHundredthsPerDay;
    midnight_offset_ =
        static_cast<Nanoseconds>((tick * kTickDenominator + kTickNumerator - 1) / kTickNumerator);
    count_ticks();
}

void Timer::count_ticks() {
    const Wide since_midnight = Wide{midnight_offset_} + now_;
    ticks_ = static_cast<std::int64_t>(since_midnight * kTickNumerator / kTickDenominator);
    next_tick_at_ = time_of_tick(ticks_ + 1);
}

Nanoseconds Timer::time_of_tick(std::int64_t tick) const {
    // The first nanosecond at which floor(t * rate) reaches `tick`.
    const Wide since_midnight =
        (Wide{tick} * kTickDenominator + kTickNumerator - 1) / kTickNumerator;
    return std::max(now_, static_cast<Nanoseconds>(since_midnight - midnight_offset_));
}

std::int64_t Timer::time_of_day_hundredths() const {
    // The system clock counts a day of exactly kTicksPerDay ticks as 24 hours; the product stays
    // far within 64 bits.
    static_assert(kTicksPerDay < std::numeric_limits<std::int64_t>::max() / kHundredthsPerDay);
    return ticks_since_midnight() * kHundredthsPerDay / kTicksPerDay;
}

}  // namespace plim::platform
