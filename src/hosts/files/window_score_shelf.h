#pragma once
// The window's shelf of the games a person played, in the player's state directory: the best
// score in its own file, as before the best games were kept (the day's best of a day's game in
// one of that day's), and the ten best games, the day's games among them, with their
// recordings. Nothing is kept where the environment names no state directory.

#include <optional>
#include <ostream>

#include "hosts/files/best_games_file.h"
#include "hosts/files/best_score_file.h"
#include "hosts/realtime/kept_scores.h"

namespace plim::files {

class WindowScoreShelf final : public realtime::ScoreShelf {
  public:
    // A session of the day's games of `daily` keeps that day's best.
    WindowScoreShelf(std::ostream& err, std::optional<hosts::CalendarDate> daily = std::nullopt);

    int kept_best() const override { return best_ ? best_->best() : 0; }
    void keep_best(int score) override;
    const hosts::BestGames& kept_games() const override;
    std::optional<std::size_t> keep_game(const hosts::PlayedGame& game,
                                         std::string_view recording) override;

  private:
    std::optional<BestScoreFile> best_;
    std::optional<BestGamesFile> games_;
};

}  // namespace plim::files
