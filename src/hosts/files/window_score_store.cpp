/*
 * Opens the best score file and the best games file where a path for them is found, and sends
 * every offered game to both. Either may be absent without disturbing the other.
 */
#include "hosts/files/window_score_store.h"

namespace plim::files {

WindowScoreStore::WindowScoreStore(std::ostream& err, std::optional<hosts::CalendarDate> daily) {
    if (const auto path =
            daily ? BestScoreFile::daily_path(*daily) : BestScoreFile::default_path()) {
        best_.emplace(*path, err);
    }
    if (const auto path = BestGamesFile::default_path()) {
        games_.emplace(*path, err);
    }
}

std::optional<int> WindowScoreStore::best() const {
    // A best of 0 is reported as no best at all.
    return best_ && best_->best() > 0 ? std::optional(best_->best()) : std::nullopt;
}

const hosts::BestGames& WindowScoreStore::best_games() const {
    static const hosts::BestGames kNone;
    return games_ ? games_->games() : kNone;
}

std::optional<std::size_t> WindowScoreStore::offer(const hosts::PlayedGame& game,
                                                   std::string_view recording) {
    if (best_) {
        best_->offer(game.score);
    }
    // The result speaks of the games list only, not of the best score.
    return games_ ? games_->offer(game, recording) : std::nullopt;
}

}  // namespace plim::files
