/*
 * Keeps the rule for the best score over the shelf, whose zero becomes no score at all.
 */
#include "hosts/realtime/kept_scores.h"

namespace plim::realtime {

std::optional<int> KeptScores::best() const {
    const int kept = shelf_.kept_best();
    return kept > 0 ? std::optional<int>(kept) : std::nullopt;
}

std::optional<std::size_t> KeptScores::offer(const hosts::PlayedGame& game,
                                             std::string_view recording) {
    // A tie leaves the kept best alone.
    if (game.score > shelf_.kept_best()) {
        shelf_.keep_best(game.score);
    }
    return shelf_.keep_game(game, recording);
}

}  // namespace plim::realtime
