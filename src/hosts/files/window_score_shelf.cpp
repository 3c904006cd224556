/*
 * Opens the score files at construction and hands each call on to the one concerned. Where no path
 * was found the file stays unopened: reads then give 0 or an empty list, and keeping a score or
 * game does nothing.
 */
#include "hosts/files/window_score_shelf.h"

namespace plim::files {

WindowScoreShelf::WindowScoreShelf(std::ostream& err, std::optional<hosts::CalendarDate> daily) {
    if (const auto path =
            daily ? BestScoreFile::daily_path(*daily) : BestScoreFile::default_path()) {
        best_.emplace(*path, err);
    }
    if (const auto path = BestGamesFile::default_path()) {
        games_.emplace(*path, err);
    }
}

void WindowScoreShelf::keep_best(int score) {
    if (best_) {
        best_->keep(score);
    }
}

const hosts::BestGames& WindowScoreShelf::kept_games() const {
    // Static because the caller gets a reference that must outlive the call.
    static const hosts::BestGames kNone;
    return games_ ? games_->games() : kNone;
}

std::optional<std::size_t> WindowScoreShelf::keep_game(const hosts::PlayedGame& game,
                                                       std::string_view recording) {
    return games_ ? games_->offer(game, recording) : std::nullopt;
}

}  // namespace plim::files
