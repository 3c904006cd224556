#pragma once
// The best score of the games played in the window, kept between runs in one file: one number in
// text, in $XDG_STATE_HOME/plim/best-score ($HOME/.local/state when XDG_STATE_HOME is unset).
// Read tolerantly: a missing file is 0, a damaged one is said in one line and counts as 0 until
// a better score replaces it. Written atomically (a temporary file in the same directory renamed
// over it), and only when a game beats it; a write that fails is said in one line.

#include <filesystem>
#include <optional>
#include <ostream>

namespace plim::app {

class BestScoreFile {
  public:
    // Reads the best score from `path`, saying on `err` when the file is damaged.
    BestScoreFile(std::filesystem::path path, std::ostream& err);

    // 0 while there is none.
    int best() const { return best_; }
    // A game ended with `score`: kept when it beats the best, which it then is, even when the
    // file could not be written.
    void offer(int score);

  private:
    std::filesystem::path path_;
    std::ostream& err_;
    int best_ = 0;
};

}  // namespace plim::app
