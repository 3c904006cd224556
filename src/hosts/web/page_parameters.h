#pragma once
// What the page's address asks of a run, handed to the program as "name=value" arguments:
// clock=HH:MM:SS.hh (the time of day at the start), daily=YYYY-MM-DD (the day's game of that
// date; a bare daily, that of the local date as the program starts), autoplay=SEED (a simulated
// player with that seed moves the pointer) and, for tests, wall-speed=N (the page's wall clock runs
// N times faster, without sound, so that a whole game takes a fraction of its length). The page
// itself takes script=URL and watch=URL (fetched before the start; watch= makes the recording a
// replay to watch, and by=NAME makes it the game of a day's board that the board shows under that
// name) and start=now; names the program does not know are left to the page.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/common/banner.h"
#include "hosts/common/run_request.h"

namespace plim::web {

struct PageParameters {
    hosts::RunRequest run;        // clock=, daily= (bare: the local date's), autoplay=
    std::int64_t wall_speed = 1;  // how many times faster than the system's the wall clock runs
    std::optional<hosts::ReplaySource> watch;  // the recording is a replay to watch, from there
};

// How the address names what sets the clock and the day.
inline const hosts::RequestWords kPageWords{"clock=", "daily=", "speed="};

// The parameters, or a line that says which one is malformed.
std::variant<PageParameters, std::string> parse_page_parameters(
    const std::vector<std::string_view>& arguments);

}  // namespace plim::web
