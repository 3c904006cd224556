/*
 * Keeps the list of best games and their recordings on disk in step with the list in memory. The
 * constructor loads the list, and `offer` lets hosts::BestGames decide whether a game gets a place
 * before any file is touched. Failed writes are reported on the stream and do not change the place
 * returned.
 */
#include "hosts/files/best_games_file.h"

#include <system_error>

#include "hosts/files/user_files.h"

namespace plim::files {

std::optional<std::filesystem::path> BestGamesFile::default_path() {
    return user_file("XDG_STATE_HOME", std::filesystem::path(".local") / "state", "best-games");
}

BestGamesFile::BestGamesFile(std::filesystem::path path, std::ostream& err)
    : path_(std::move(path)), err_(err) {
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
    // A list at plim/best-games has its recordings in plim/replays/.
    return path_.parent_path() / "replays" / hosts::replay_file_name(game);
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
    // The recording is written before the list, so a run cut short between the two leaves a
    // recording no list names, not a newly listed game without its recording.
    if (const auto error = replace_file(replay_path(game), recording)) {
        said(replay_path(game), error);
    }
    if (const auto error = replace_file(list_path(), games_.text())) {
        said(list_path(), error);
    }
    // Two games can share a file name; the dropped game's file is then the one just written and
    // must stay.
    if (added.dropped && replay_path(*added.dropped) != replay_path(game)) {
        std::error_code ignored;  // a recording already gone is as good as removed
        std::filesystem::remove(replay_path(*added.dropped), ignored);
    }
    return added.place;
}

}  // namespace plim::files
