/*
 * Joins a single best score and a list of played games, both kept under the state directory.
 * Without that directory both stay empty: reads find nothing and offers are dropped.
 */
#include "app/window_score_store.h"

#include <algorithm>

#include "app/state_directory.h"

namespace plim::app {

WindowScoreStore::WindowScoreStore(std::ostream& err) {
    if (const auto state = state_directory()) {
        best_.emplace(*state / "best-score", err);
        games_.emplace(*state, err);
    }
}

// Takes the larger of the two sources, so either may lag behind; 0 counts as no best.
std::optional<int> WindowScoreStore::best() const {
    int best = best_ ? best_->best() : 0;
    if (games_ && !games_->games().empty()) {
        best = std::max(best, games_->games().games().front().score);
    }
    return best > 0 ? std::optional(best) : std::nullopt;
}

const hosts::BestGames& WindowScoreStore::best_games() const {
    // Static, because the caller gets a reference that must outlive the call.
    static const hosts::BestGames kNone;
    return games_ ? games_->games() : kNone;
}

std::optional<std::size_t> WindowScoreStore::offer(const hosts::PlayedGame& game,
                                                   std::string_view recording) {
    if (best_) {
        best_->offer(game.score);
    }
    return games_ ? games_->offer(game, recording) : std::nullopt;
}

}  // namespace plim::app
