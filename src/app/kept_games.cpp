/*
 * Lists the kept games and turns the text of a --watch into a recording's path. named_place
 * decides whether that text is a place or a file, and both replay_to_watch and replay_source ask
 * it, so the path and the kind of source agree. Nothing found is an ordinary answer when listing,
 * but an error when a place was asked for.
 */
#include "app/kept_games.h"

#include <charconv>

#include "hosts/files/best_games_file.h"

namespace plim::app {
namespace {

// The place a --watch names, 1 the best: nothing when it names a file.
std::optional<std::size_t> named_place(const std::string& watch) {
    if (watch == "best") {
        return 1;
    }
    std::size_t place = 0;
    const auto [end, error] = std::from_chars(watch.data(), watch.data() + watch.size(), place);
    // Only text that is a number throughout is a place: "3" is place 3, while "3.plim", "-1" and a
    // number too large for the type are taken as file names. "0" passes here and is refused later,
    // so a file really called "3" has to be given as "./3".
    if (watch.empty() || error != std::errc{} || end != watch.data() + watch.size()) {
        return std::nullopt;
    }
    return place;
}

}  // namespace

int print_kept_games(std::ostream& out, std::ostream& err) {
    const auto path = files::BestGamesFile::default_path();
    const std::optional<files::BestGamesFile> kept =
        path ? std::optional<files::BestGamesFile>(std::in_place, *path, err) : std::nullopt;
    if (!kept || kept->games().empty()) {
        out << "No games kept yet: the ten best games played in the window are kept"
            << (path ? " in " + path->string() : std::string()) << ".\n";
        return 0;
    }
    const auto& games = kept->games().games();
    // Places count from 0 here, while the place in a --watch counts from 1.
    for (std::size_t place = 0; place < games.size(); ++place) {
        out << hosts::shown_line(place, games[place]) << "\n";
    }
    return 0;
}

std::optional<std::filesystem::path> replay_to_watch(const std::string& watch, std::ostream& err) {
    const auto place = named_place(watch);
    if (!place) {
        // The path is returned without a look at the disk, so a file that does not exist is left
        // for the caller to find.
        return std::filesystem::path(watch);
    }
    const auto path = files::BestGamesFile::default_path();
    if (!path) {
        err << "plim: no games are kept where neither XDG_STATE_HOME nor HOME is set\n";
        return std::nullopt;
    }
    const files::BestGamesFile kept(*path, err);
    const auto& games = kept.games().games();
    if (games.empty()) {
        err << "plim: no game is kept yet: the ten best whole games are kept as they are played\n";
        return std::nullopt;
    }
    // This check must come before the subtraction below, where place 0 would wrap round to a huge
    // index. With 4 games kept, 1 to 4 pass and become 0 to 3.
    if (*place < 1 || *place > games.size()) {
        err << "plim: there is no kept game " << watch << " (" << games.size()
            << " kept; plim --scores lists them)\n";
        return std::nullopt;
    }
    return kept.replay_path(games[*place - 1]);
}

hosts::ReplaySource replay_source(const std::string& watch) {
    return {
        named_place(watch) ? hosts::ReplaySource::Kind::Kept : hosts::ReplaySource::Kind::Recording,
        ""};
}

}  // namespace plim::app
