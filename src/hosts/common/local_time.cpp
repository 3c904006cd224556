/*
 * Shifts a UTC millisecond count by the offset, then splits it into a day number, a minute of that
 * day and hundredths since midnight.
 */
#include "hosts/common/local_time.h"

namespace plim::hosts {
namespace {

constexpr std::int64_t kMillisecondsADay = 24 * 60 * 60 * 1000;

// The quotient rounded down, for times before 1970 too.
std::int64_t floor_divided(std::int64_t a, std::int64_t b) {
    const std::int64_t quotient = a / b;
    return quotient * b > a ? quotient - 1 : quotient;
}

}  // namespace

LocalMoment local_moment(std::int64_t unix_milliseconds, int utc_offset_minutes) {
    const std::int64_t local = unix_milliseconds + std::int64_t{utc_offset_minutes} * 60 * 1000;
    const std::int64_t day = floor_divided(local, kMillisecondsADay);
    // Not negative, because the day was rounded down: -1 ms gives day -1 and 86,399,999 ms, hence
    // 23:59.
    const std::int64_t of_day = local - day * kMillisecondsADay;
    const auto minute_of_day = static_cast<int>(of_day / 60000);
    return {{date_of_day_number(day), minute_of_day / 60, minute_of_day % 60}, of_day / 10};
}

}  // namespace plim::hosts
