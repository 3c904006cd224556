#pragma once
// The ten best whole games a person played that scored, best first (of equal scores the earlier
// first; a score of 0 is no best game, as it is no best score), each with its score, the local
// time it started and whether it was a day's game; kept as text, one game a line:
// "SCORE YYYY-MM-DD HH:MM", with " daily" after it for a day's game.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/calendar_date.h"

namespace plim::hosts {

struct PlayedGame {
    int score = 0;
    DateAndTime played;
    bool daily = false;
    friend bool operator==(const PlayedGame&, const PlayedGame&) = default;
};

class BestGames {
  public:
    static constexpr std::size_t kKept = 10;

    // What adding a game did: its place among the ten (0 the best), nothing when it is not among
    // them; and the game that fell out to make room for it.
    struct Added {
        std::optional<std::size_t> place;
        std::optional<PlayedGame> dropped;
    };

    BestGames() = default;
    // The games of a text, and the number of the first line that was not a game (0: none was);
    // the games that were read are kept.
    struct Read;
    static Read read(std::string_view text);

    Added add(const PlayedGame& game);
    const std::vector<PlayedGame>& games() const { return games_; }
    bool empty() const { return games_.empty(); }
    std::string text() const;

  private:
    std::vector<PlayedGame> games_;
};

struct BestGames::Read {
    BestGames games;
    int bad_line = 0;
};

// A line of the list as a player reads it: " 1.   540  21 December 2026, 14:05  day's game".
std::string shown_line(std::size_t place, const PlayedGame& game);
// The name a game's replay goes by, which sorts by time and tells the game:
// "plim-2026-12-21-1405-540.plim".
std::string replay_file_name(const PlayedGame& game);

}  // namespace plim::hosts
