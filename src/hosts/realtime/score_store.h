#pragma once
// Where a real-time host keeps the best score of the games a person played, from one session to
// the next: a file in the window's state directory, the browser's storage in the page.

#include <optional>

namespace plim::realtime {

class ScoreStore {
  public:
    virtual ~ScoreStore() = default;
    // The best score so far; nothing while no game has scored.
    virtual std::optional<int> best() const = 0;
    // A game that counts ended with `score`: kept when it beats the best.
    virtual void offer(int score) = 0;
};

}  // namespace plim::realtime
