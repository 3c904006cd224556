#pragma once
// The ten best games played in the window, kept between runs in the state directory: the list in
// $XDG_STATE_HOME/plim/best-games (the text of hosts::BestGames) and each game's recording beside
// it in replays/, named by hosts::replay_file_name. Read tolerantly: a missing list is none kept; a
// damaged line is said in one line and left out, and the next game kept writes the list anew
// without it. Every file is written atomically; a game that falls out of the ten takes its
// recording with it. A write that fails is said in one line, and the game stays kept for the run.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "hosts/common/best_games.h"

namespace plim::files {

class BestGamesFile {
  public:
    // The list the environment names; nothing when neither XDG_STATE_HOME nor HOME is set.
    static std::optional<std::filesystem::path> default_path();

    // Reads the list at `path`, saying on `err` when it is damaged.
    BestGamesFile(std::filesystem::path path, std::ostream& err);

    const hosts::BestGames& games() const { return games_; }
    // A game that counts ended, with its recording: kept when it is among the ten. Gives its
    // place.
    std::optional<std::size_t> offer(const hosts::PlayedGame& game, std::string_view recording);
    // Where the recording of a kept game lies.
    std::filesystem::path replay_path(const hosts::PlayedGame& game) const;
    const std::filesystem::path& list_path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::ostream& err_;
    hosts::BestGames games_;
};

}  // namespace plim::files
