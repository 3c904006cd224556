/*
 * Counts the distinct new touches each stored game matches, so a touch matched twice by one game
 * counts once.
 */
#include "server/copy_rule.h"

#include <map>
#include <set>

namespace plim::server {

std::optional<std::int64_t> copied_game(const std::vector<TouchMatch>& matches,
                                        std::size_t touches) {
    if (touches < kFewestTouchesOfACopy) {
        return std::nullopt;
    }
    std::map<std::int64_t, std::set<std::size_t>> matched_by_game;
    for (const TouchMatch& match : matches) {
        matched_by_game[match.stored].insert(match.touch);
    }
    std::optional<std::int64_t> copied;
    std::size_t most = 0;
    for (const auto& [game, matched] : matched_by_game) {
        // In whole numbers: of 11 touches 10 must match, as 90 < 99. Ids ascend, so the strict >
        // leaves ties to the lower.
        if (matched.size() * 10 >= touches * 9 && matched.size() > most) {
            copied = game;
            most = matched.size();
        }
    }
    return copied;
}

}  // namespace plim::server
