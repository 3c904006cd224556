#pragma once
// What a person may do with a whole game of a day after it: share its line ("Zapt the Plim,
// 21 December 2026: 540", with the day's address) and send it to the day's board. Neither the
// simulated player's games nor a recording played back are a person's, and an ordinary game is
// no day's.

#include <optional>
#include <string>

#include "hosts/common/best_games.h"
#include "hosts/common/calendar_date.h"

namespace plim::hosts {

struct DayShare {
    CalendarDate date;
    std::string line;  // the words shared, without the address
    friend bool operator==(const DayShare&, const DayShare&) = default;
};

// For a whole game that ended with `game`, of the day `daily` if any: what may be shared and
// sent, or nothing.
std::optional<DayShare> day_share(const std::optional<CalendarDate>& daily, const PlayedGame& game,
                                  bool by_a_person);

}  // namespace plim::hosts
