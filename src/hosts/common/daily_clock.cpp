/*
 * Scrambles a date's day number into a repeatable time of day.
 */
#include "hosts/common/daily_clock.h"

namespace plim::hosts {

std::int64_t daily_clock_hundredths(const CalendarDate& date) {
    constexpr std::uint64_t kHundredthsPerDay = 24 * 60 * 60 * 100;
    // A day before 1970 wraps modulo 2^64 here, as unsigned arithmetic does.
    std::uint64_t z = static_cast<std::uint64_t>(day_number(date)) + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    return static_cast<std::int64_t>(z % kHundredthsPerDay);
}

}  // namespace plim::hosts
