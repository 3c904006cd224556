#pragma once
// The best score of the games played in the window, kept between runs in one file: one number in
// text, in $XDG_STATE_HOME/plim/best-score ($HOME/.local/state when XDG_STATE_HOME is unset); the
// day's best of the day's game of a date apart from it, in the same way, in
// $XDG_STATE_HOME/plim/day-best/YYYY-MM-DD.
// Read tolerantly: a missing file is 0, a damaged one is said in one line and counts as 0 until
// a score is kept over it. Written atomically (a temporary file in the same directory renamed
// over it); a write that fails is said in one line. Which score beats it is the score store's
// rule (realtime::KeptScores).

#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "hosts/common/calendar_date.h"

namespace plim::files {

class BestScoreFile {
  public:
    // The file the environment names; nothing when neither XDG_STATE_HOME nor HOME is set.
    static std::optional<std::filesystem::path> default_path();
    // The file of the day's best of `date`; nothing as for `default_path`.
    static std::optional<std::filesystem::path> daily_path(const hosts::CalendarDate& date);

    // Reads the best score from `path`, saying on `err` when the file is damaged.
    BestScoreFile(std::filesystem::path path, std::ostream& err);

    // 0 while there is none.
    int best() const { return best_; }
    // `score` is the best now, even when the file could not be written.
    void keep(int score);

  private:
    // Writes `score` over the file; gives why it could not.
    std::error_code write(int score) const;

    std::filesystem::path path_;
    std::ostream& err_;
    int best_ = 0;
};

}  // namespace plim::files
