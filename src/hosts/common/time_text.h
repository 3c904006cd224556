#pragma once
// Times as the command line, scripts, recordings and traces write them: the time of day as
// "HH:MM:SS.hh", emulated time as seconds ("12", "0.25"; written with nine decimals).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/timer.h"

namespace plim::hosts {

// "HH:MM:SS.hh" (hundredths optional) as hundredths since midnight.
std::optional<std::int64_t> parse_clock(std::string_view text);
// Hundredths since midnight as "HH:MM:SS.hh".
std::string clock_text(std::int64_t hundredths);

// Seconds in nanoseconds; false if malformed (more than nine decimals among others).
bool parse_seconds(std::string_view text, platform::Nanoseconds& out);
// Nanoseconds as seconds with nine decimals.
std::string seconds_text(platform::Nanoseconds t);

}  // namespace plim::hosts
