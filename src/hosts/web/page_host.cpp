#include "hosts/web/page_host.h"

#include <array>
#include <iostream>
#include <string>

#include "hosts/realtime/score_store.h"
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

hosts::DateAndTime local_date_and_time() {
    std::array<int, 5> parts{};
    plim_page_local_date_and_time(parts.data());
    return {{parts[0], parts[1], parts[2]}, parts[3], parts[4]};
}

void offer_replay(const hosts::PlayedGame& game, std::string_view recording) {
    plim_page_offer_replay(hosts::replay_file_name(game).c_str(), recording.data(),
                           static_cast<int>(recording.size()));
}

}  // namespace

void run_in_page(const realtime::GameMaker& games, hosts::RunLog& log) {
    const PageClock clock;
    PageWait events(clock);
    PageDisplay display;
    PageSound sound(clock);
    PageScoreStore scores;
    // Printed text copied to the printer goes to the browser's console, as do run-time errors.
    realtime::Session session({clock, events, display, sound}, scores, games, log, std::cout,
                              std::cerr,
                              {.play_again = true,
                               .limits = {},
                               .game_starts = [] { plim_page_game_started(); },
                               .local_time = local_date_and_time,
                               .game_ended = offer_replay});
    for (;;) {
        session.run();
        plim_page_await_next_game();
    }
}

}  // namespace plim::web
