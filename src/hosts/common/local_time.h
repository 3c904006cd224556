#pragma once
// The local time as the real-time hosts read it for a game: from a count of milliseconds since
// 1970-01-01 00:00 UTC and how far the local time is ahead of UTC, which are all a host asks of
// its system; the calendar's arithmetic is done here, once for every host.

#include <cstdint>

#include "hosts/common/calendar_date.h"

namespace plim::hosts {

struct LocalMoment {
    DateAndTime minute;                  // the date and the minute of the day
    std::int64_t hundredths_of_day = 0;  // hundredths of a second since the local midnight
    friend bool operator==(const LocalMoment&, const LocalMoment&) = default;
};

LocalMoment local_moment(std::int64_t unix_milliseconds, int utc_offset_minutes);

}  // namespace plim::hosts
