#pragma once
// The clock the server reads for today's date and a game's time of sending: the system's, or, for
// a test, the system's time of day on a day given in its place.

#include <optional>

#include "hosts/common/calendar_date.h"
#include "server/api.h"

namespace plim::server {

WallClock server_clock(std::optional<hosts::CalendarDate> today);

}  // namespace plim::server
