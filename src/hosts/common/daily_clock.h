#pragma once
// The start clock of a day's game: a fixed function of the date, the same on every machine and
// in the page, so that everyone who plays that day's game meets the same plims.
//
// The day number n (days since 1970-01-01) is mixed with the 64-bit finaliser below, in
// unsigned 64-bit arithmetic that wraps, and the result taken modulo 8 640 000 is the time of
// day in hundredths of a second (00:00:00.00 to 23:59:59.99):
//   z = n + 0x9E3779B97F4A7C15 (n in two's complement)
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   z = z ^ (z >> 31)
//   clock = z mod 8640000
// Consecutive days spread over the whole day; no floating point and no time zone takes part.

#include <cstdint>

#include "hosts/common/calendar_date.h"

namespace plim::hosts {

// Hundredths of a second since midnight, 0 to 8 639 999.
std::int64_t daily_clock_hundredths(const CalendarDate& date);

}  // namespace plim::hosts
