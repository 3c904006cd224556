#pragma once
// A run as the player asks for it, from the command line or from the page's address alike: the
// clock at the start, the day's game, the simulated player and the speed.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "hosts/common/calendar_date.h"

namespace plim::hosts {

// The day's game: of that date, or of the local date as the run starts where none is given.
struct DailyRequest {
    std::optional<CalendarDate> date;
    bool operator==(const DailyRequest&) const = default;
};

struct RunRequest {
    std::optional<std::int64_t> clock_hundredths{};  // the time of day at the start
    std::optional<DailyRequest> daily{};
    std::optional<std::uint64_t> autoplay_seed{};  // a simulated player with this seed plays
    std::optional<std::int64_t> requests_per_second{};
    bool operator==(const RunRequest&) const = default;
};

// How an entry point spells what sets the clock, the day and the speed, for its errors to say.
struct RequestWords {
    std::string clock;
    std::string daily;
    std::string speed;
};

// The request's own contradiction, in one line, or nothing when it has none.
std::optional<std::string> request_error(const RunRequest& request, const RequestWords& words);

}  // namespace plim::hosts
