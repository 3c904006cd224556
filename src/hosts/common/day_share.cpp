/*
 * Words a person's day game for sharing, such as "Zapt the Plim, 21 December 2026: 540"; any other
 * game gives nothing.
 */
#include "hosts/common/day_share.h"

namespace plim::hosts {

std::optional<DayShare> day_share(const std::optional<CalendarDate>& daily, const PlayedGame& game,
                                  bool by_a_person) {
    if (!daily || !by_a_person) {
        return std::nullopt;
    }
    return DayShare{*daily,
                    "Zapt the Plim, " + date_words(*daily) + ": " + std::to_string(game.score)};
}

}  // namespace plim::hosts
