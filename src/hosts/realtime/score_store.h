#pragma once
// Where a real-time host keeps the best score and the ten best games that a person played, with
// their recordings where the host can keep them, from one session to the next: files in the
// window's state directory, the browser's storage in the page.

#include <cstddef>
#include <optional>
#include <string_view>

#include "hosts/common/best_games.h"

namespace plim::realtime {

class ScoreStore {
  public:
    virtual ~ScoreStore() = default;
    // The best score so far; nothing while no game has scored.
    virtual std::optional<int> best() const = 0;
    // The best games kept, best first.
    virtual const hosts::BestGames& best_games() const = 0;
    // A game that counts ended, with its recording: kept among the best games when it is one of
    // the ten, and as the best score when it beats it. Gives its place among the ten.
    virtual std::optional<std::size_t> offer(const hosts::PlayedGame& game,
                                             std::string_view recording) = 0;
};

}  // namespace plim::realtime
