/*
 * Passes the best score, the best games and the settings to and from the page through the
 * plim_page calls, the score as a number and the rest as text. Text is read in two steps, its size
 * first and then a copy into a string made to fit. The shelf reads the games afresh on every call,
 * so games_ mainly gives kept_games something to return a reference to.
 */
#include "hosts/web/page_stores.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <variant>

#include "hosts/web/page_calls.h"

namespace plim::web {
namespace {

// The best games kept in the browser's storage, as the page handed them over at the last start.
hosts::BestGames kept_best_games() {
    const int size = plim_page_best_games_size();
    if (size < 0) {
        return {};
    }
    // One char beyond the size leaves room for a terminating zero, which the resize drops: size 5
    // means a buffer of 6 and a text of 5.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    plim_page_best_games_copy(text.data());
    text.resize(static_cast<std::size_t>(size));
    return hosts::BestGames::read(text).games;
}

}  // namespace

int PageScoreShelf::kept_best() const {
    return std::max(plim_page_best_score(key_.c_str()), 0);  // the page says -1 while none is kept
}

void PageScoreShelf::keep_best(int score) {
    plim_page_keep_best_score(key_.c_str(), score);
}

// The next kept_games or keep_game call replaces what the returned reference shows.
const hosts::BestGames& PageScoreShelf::kept_games() const {
    games_ = kept_best_games();
    return games_;
}

std::optional<std::size_t> PageScoreShelf::keep_game(const hosts::PlayedGame& game,
                                                     std::string_view) {
    games_ = kept_best_games();
    const auto place = games_.add(game).place;
    // A game that wins no place leaves the page's copy untouched.
    if (place) {
        std::string shown;
        for (std::size_t i = 0; i < games_.games().size(); ++i) {
            shown += hosts::shown_line(i, games_.games()[i]) + "\n";
        }
        plim_page_keep_best_games(games_.text().c_str(), shown.c_str());
    }
    return place;
}

realtime::PlayerSettings PageSettingsStore::kept() const {
    std::string text(static_cast<std::size_t>(plim_page_settings_size()), '\0');
    plim_page_settings_copy(text.data());
    auto parsed = realtime::parse_settings(text);
    if (const auto* damage = std::get_if<realtime::SettingsDamage>(&parsed)) {
        std::cerr << "plim: the settings kept in this browser are damaged (" << damage->reason
                  << "); the defaults are used\n";
        return {};
    }
    return std::get<realtime::PlayerSettings>(parsed);
}

void PageSettingsStore::keep(const realtime::PlayerSettings& settings) {
    const std::string text = realtime::settings_text(settings);
    plim_page_keep_settings(text.data(), static_cast<int>(text.size()));
}

}  // namespace plim::web
