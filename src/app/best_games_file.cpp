/*
 * Keeps a list of games in one file and a recording for each in a replays directory beside it. The
 * constructor loads the list; after that the copy in memory decides, and offer touches the disk
 * only when a game earns a place there. A failed write is reported but does not take the place
 * back.
 */
#include "app/best_games_file.h"

#include <system_error>

#include "app/atomic_file.h"

namespace plim::app {

BestGamesFile::BestGamesFile(std::filesystem::path directory, std::ostream& err)
    : directory_(std::move(directory)), err_(err) {
    const auto text = read_whole_file(list_path());
    if (!text) {
        return;  // none kept yet
    }
    auto read = hosts::BestGames::read(*text);
    games_ = std::move(read.games);
    if (read.bad_line != 0) {
        err_ << "plim: the best games in " << list_path().string() << " cannot be read from line "
             << read.bad_line << "; the next game kept writes them anew\n";
    }
}

std::filesystem::path BestGamesFile::replay_path(const hosts::PlayedGame& game) const {
    return directory_ / "replays" / hosts::replay_file_name(game);
}

std::optional<std::size_t> BestGamesFile::offer(const hosts::PlayedGame& game,
                                                std::string_view recording) {
    const hosts::BestGames::Added added = games_.add(game);
    if (!added.place) {
        return std::nullopt;
    }
    const auto said = [&](const std::filesystem::path& path, const std::error_code& error) {
        err_ << "plim: cannot keep " << path.string() << " (" << error.message()
             << "); playing on\n";
    };
    // The recording goes before the list, so that a run cut off between the two leaves a spare
    // recording, not a list entry without one.
    if (const auto error = write_atomically(replay_path(game), recording)) {
        said(replay_path(game), error);
    }
    if (const auto error = write_atomically(list_path(), games_.text())) {
        said(list_path(), error);
    }
    // When both games share a file name, the path now holds the new recording, and removing it
    // would lose the game just kept.
    if (added.dropped && replay_path(*added.dropped) != replay_path(game)) {
        std::error_code ignored;  // a recording already gone is as good as removed
        std::filesystem::remove(replay_path(*added.dropped), ignored);
    }
    return added.place;
}

}  // namespace plim::app
