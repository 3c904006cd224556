#include "hosts/web/page_host.h"

#include <array>
#include <iostream>
#include <string>
#include <variant>

#include "hosts/common/day_share.h"
#include "hosts/realtime/score_store.h"
#include "hosts/realtime/settings_store.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_clock.h"
#include "hosts/web/page_display.h"
#include "hosts/web/page_sound.h"
#include "hosts/web/page_wait.h"

namespace plim::web {
namespace {

// The best games kept in the browser's storage, as the page handed them over at the last start.
hosts::BestGames kept_best_games() {
    const int size = plim_page_best_games_size();
    if (size < 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    plim_page_best_games_copy(text.data());
    text.resize(static_cast<std::size_t>(size));
    return hosts::BestGames::read(text).games;
}

// The best score and the best games kept in the browser's storage, which the page hands over at
// each start; the page shows the games beside the picture. The recordings stay with the player,
// who may save each game's after it ("Save replay").
class PageScoreStore final : public realtime::ScoreStore {
  public:
    std::optional<int> best() const override {
        const int kept = plim_page_best_score();
        return kept > 0 ? std::optional<int>(kept) : std::nullopt;
    }
    const hosts::BestGames& best_games() const override {
        games_ = kept_best_games();
        return games_;
    }
    std::optional<std::size_t> offer(const hosts::PlayedGame& game, std::string_view) override {
        if (game.score > plim_page_best_score()) {
            plim_page_keep_best_score(game.score);
        }
        games_ = kept_best_games();
        const auto place = games_.add(game).place;
        if (place) {
            std::string shown;
            for (std::size_t i = 0; i < games_.games().size(); ++i) {
                shown += hosts::shown_line(i, games_.games()[i]) + "\n";
            }
            plim_page_keep_best_games(games_.text().c_str(), shown.c_str());
        }
        return place;
    }

  private:
    mutable hosts::BestGames games_;
};

// The player's settings kept in the browser's storage, which the page hands over at each start
// and keeps as the program gives them. Damaged, they are reported on the console and replaced at
// the next keep.
class PageSettingsStore final : public realtime::SettingsStore {
  public:
    realtime::PlayerSettings kept() const override {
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
    void keep(const realtime::PlayerSettings& settings) override {
        const std::string text = realtime::settings_text(settings);
        plim_page_keep_settings(text.data(), static_cast<int>(text.size()));
    }
};

hosts::DateAndTime local_date_and_time() {
    std::array<int, 5> parts{};
    plim_page_local_date_and_time(parts.data());
    return {{parts[0], parts[1], parts[2]}, parts[3], parts[4]};
}

// A whole game ended: the page offers its recording, and what of it may be shared and sent.
void offer_replay(const std::optional<hosts::CalendarDate>& daily, const hosts::PlayedGame& game,
                  std::string_view recording, bool by_a_person) {
    const auto shared = hosts::day_share(daily, game, by_a_person);
    const std::string date = shared ? hosts::date_text(shared->date) : std::string();
    plim_page_offer_replay(hosts::replay_file_name(game).c_str(), recording.data(),
                           static_cast<int>(recording.size()), shared ? date.c_str() : nullptr,
                           shared ? shared->line.c_str() : nullptr);
}

}  // namespace

void run_in_page(const realtime::GameMaker& games, hosts::RunLog& log, std::int64_t wall_speed) {
    const PageClock clock(wall_speed);
    PageWait events(clock);
    PageDisplay display;
    PageSound sound(clock);
    PageScoreStore scores;
    PageSettingsStore settings;
    sound.set_sound_on(settings.kept().sound_on);
    const hosts::Pointing pointing =
        plim_page_touch_screen() != 0 ? hosts::Pointing::Touch : hosts::Pointing::Mouse;
    const auto game_ended = [daily = games.header().daily](const hosts::PlayedGame& game,
                                                           std::string_view recording,
                                                           bool by_a_person) {
        offer_replay(daily, game, recording, by_a_person);
    };
    // Printed text copied to the printer goes to the browser's console, as do run-time errors.
    realtime::Session session({clock, events, display, sound, pointing}, scores, games, log,
                              std::cout, std::cerr,
                              {.play_again = true,
                               .limits = {},
                               .game_starts = [] { plim_page_game_started(); },
                               .settings = &settings,
                               .local_time = local_date_and_time,
                               .game_ended = game_ended});
    for (;;) {
        session.run();
        plim_page_await_next_game();
    }
}

}  // namespace plim::web
