#pragma once
// The score store of both real-time hosts: the best score, beaten only by a better one and none
// while no game has scored, and the ten best games, over the shelf each host keeps them on.

#include <cstddef>
#include <optional>
#include <string_view>

#include "hosts/common/best_games.h"
#include "hosts/realtime/score_store.h"

namespace plim::realtime {

// Where a host keeps the best score and the best games: it reads and writes, the rules are the
// store's.
class ScoreShelf {
  public:
    virtual ~ScoreShelf() = default;
    // The best score kept; 0 while none is.
    virtual int kept_best() const = 0;
    virtual void keep_best(int score) = 0;
    // The best games kept, best first.
    virtual const hosts::BestGames& kept_games() const = 0;
    // Keeps `game` with its recording among the best games when it is one of the ten
    // (hosts::BestGames::add); gives its place.
    virtual std::optional<std::size_t> keep_game(const hosts::PlayedGame& game,
                                                 std::string_view recording) = 0;
};

class KeptScores final : public ScoreStore {
  public:
    explicit KeptScores(ScoreShelf& shelf) : shelf_(shelf) {}

    std::optional<int> best() const override;
    const hosts::BestGames& best_games() const override { return shelf_.kept_games(); }
    std::optional<std::size_t> offer(const hosts::PlayedGame& game,
                                     std::string_view recording) override;

  private:
    ScoreShelf& shelf_;
};

}  // namespace plim::realtime
