/*
 * Keeps a ranked list of games and turns it into text and back. Every game enters through add,
 * from read as well, so the list stays sorted and within kKept whatever order the text has. The
 * two functions at the end word a single game, for the player's list and for a file name.
 */
#include "hosts/common/best_games.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace plim::hosts {
namespace {

// The better of two games: the higher score, of equal scores the earlier.
bool better(const PlayedGame& a, const PlayedGame& b) {
    return a.score != b.score ? a.score > b.score : a.played < b.played;
}

// The words are views into `line`, so its text must outlive them. Counting '\r' as a space lets
// lines that end in CR LF read like the others.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos) {
            break;
        }
        line.remove_prefix(start);
        const auto end = std::min(line.find_first_of(" \t\r"), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

std::optional<PlayedGame> parse_game(std::string_view line) {
    const auto words = words_of(line);
    if (words.size() < 3 || words.size() > 4 || (words.size() == 4 && words[3] != "daily")) {
        return std::nullopt;
    }
    PlayedGame game;
    const auto [end, error] =
        std::from_chars(words[0].data(), words[0].data() + words[0].size(), game.score);
    const auto played = parse_date_and_time(words[1], words[2]);
    // from_chars stops at the first character that is no digit, so "540x" is caught by `end` and a
    // number too big for an int by `error`. A score of 0 passes here; add drops it without the
    // line counting as bad.
    if (error != std::errc{} || end != words[0].data() + words[0].size() || game.score < 0 ||
        !played) {
        return std::nullopt;
    }
    game.played = *played;
    game.daily = words.size() == 4;
    return game;
}

}  // namespace

BestGames::Read BestGames::read(std::string_view text) {
    Read read;
    int number = 0;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may lack its newline; the cap keeps the step within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        // Blank lines are skipped but counted, so that bad_line matches the text's own numbering
        // from 1.
        if (words_of(line).empty()) {
            continue;
        }
        if (const auto game = parse_game(line)) {
            read.games.add(*game);
        } else if (read.bad_line == 0) {
            read.bad_line = number;
        }
    }
    return read;
}

BestGames::Added BestGames::add(const PlayedGame& game) {
    // A game that scored nothing is no best game, as it is no best score.
    if (game.score <= 0) {
        return {};
    }
    // After every game at least as good: of equal games, the one kept first stays first.
    const auto at = std::find_if(games_.begin(), games_.end(),
                                 [&](const PlayedGame& kept) { return better(game, kept); });
    // Taken before the insertion, which invalidates `at`. In a full list a game that beats none
    // gets place 10 and is turned away.
    const auto place = static_cast<std::size_t>(at - games_.begin());
    if (place >= kKept) {
        return {};
    }
    games_.insert(at, game);
    Added added{place, std::nullopt};
    // The list grows to eleven for a moment, then its last game falls out and is handed back to
    // the caller.
    if (games_.size() > kKept) {
        added.dropped = games_.back();
        games_.pop_back();
    }
    return added;
}

std::string BestGames::text() const {
    std::string text;
    for (const PlayedGame& game : games_) {
        text += std::to_string(game.score) + " " + date_and_time_text(game.played) +
                (game.daily ? " daily" : "") + "\n";
    }
    return text;
}

std::string shown_line(std::size_t place, const PlayedGame& game) {
    // Places and scores are set flush right, in 2 and 5 columns, so that the dates line up for
    // scores up to 99999.
    std::array<char, 96> line{};
    std::snprintf(line.data(), line.size(), "%2zu. %5d  %s%s", place + 1, game.score,
                  spoken_date_and_time(game.played).c_str(), game.daily ? "  day's game" : "");
    return line.data();
}

std::string replay_file_name(const PlayedGame& game) {
    std::array<char, 64> name{};
    // Zero padding makes the order of names the order of time. The time goes without its colon,
    // which Windows does not allow in a file name.
    std::snprintf(name.data(), name.size(), "plim-%s-%02d%02d-%d.plim",
                  date_text(game.played.date).c_str(), game.played.hour, game.played.minute,
                  game.score);
    return name.data();
}

}  // namespace plim::hosts
