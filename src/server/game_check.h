#pragma once
// What the server makes of a recording sent to the day's board: the day's game of an open day
// played to its end, with the score its replay gives, or the reason it is refused.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/common/calendar_date.h"
#include "platform/disk.h"
#include "server/touch.h"

namespace plim::server {

struct CheckedGame {
    hosts::CalendarDate date;
    int score = 0;
    // The hits the pointer moved to, in order: a plim hit by a pointer that had not moved since
    // the plim showed is left out (the plims before a game's first move are everyone's alike).
    std::vector<Touch> touches;
    std::string recording;  // the canonical text of the recording
};

struct Refusal {
    int status = 400;     // the HTTP status that answers it
    std::string message;  // for the player, naming no file and no line of code
};

// A day is open on the server's date, the day before and the day after (days since 1970-01-01).
bool day_is_open(const hosts::CalendarDate& date, std::int64_t today);

// Reads the recording with the recording parser and replays it: 400 for text that is not a
// recording, 422 for one that is not the day's game of an open day at the day's clock and the
// default speed, one played on a test's fast wall clock, one that does not play one whole game
// to its end, or one whose input is not a person's (person_rules.h).
std::variant<CheckedGame, Refusal> check_game(std::string_view recording, std::int64_t today,
                                              std::shared_ptr<const platform::Disk> pictures);

}  // namespace plim::server
