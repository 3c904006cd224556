/*
 * Builds the browser's clock, waits, display, sound and stores, and runs one real-time session on
 * them over and over. All of these objects are locals of run_in_page(), which never returns, so
 * what refers to them stays valid for as long as the page runs. A finished game comes back through
 * a callback, which offers its recording to the page.
 */
#include "hosts/web/page_host.h"

#include <iostream>
#include <string>

#include "hosts/common/day_share.h"
#include "hosts/realtime/kept_scores.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_clock.h"
#include "hosts/web/page_display.h"
#include "hosts/web/page_local_time.h"
#include "hosts/web/page_sound.h"
#include "hosts/web/page_storage.h"
#include "hosts/web/page_stores.h"
#include "hosts/web/page_wait.h"

namespace plim::web {
namespace {

// A whole game ended: the page offers its recording, and what of it may be shared and sent.
void offer_replay(const std::optional<hosts::CalendarDate>& daily, const hosts::PlayedGame& game,
                  std::string_view recording, bool by_a_person) {
    const auto shared = hosts::day_share(daily, game, by_a_person);
    // Held in a named string because the page gets a bare pointer into it, which must stay valid
    // through the call. With nothing to share, the date and the line both go as null.
    const std::string date = shared ? hosts::date_text(shared->date) : std::string();
    plim_page_offer_replay(hosts::replay_file_name(game).c_str(), recording.data(),
                           static_cast<int>(recording.size()), shared ? date.c_str() : nullptr,
                           shared ? shared->line.c_str() : nullptr);
}

}  // namespace

void run_in_page(const realtime::GameMaker& games, hosts::RunLog& log, std::int64_t wall_speed) {
    // Made first: the waits and the sound are built on this one clock, so they share its speed and
    // its starting point.
    const PageClock clock(wall_speed);
    PageWait events(clock);
    PageDisplay display;
    PageSound sound(clock);
    // The key follows from the day in the games' header, so it is chosen once and holds for every
    // game of the session.
    PageScoreShelf shelf(best_score_key(games.header().daily));
    realtime::KeptScores scores(shelf);
    PageSettingsStore settings;
    // Applied before the session runs, so the player's kept choice is in place before the first
    // tone.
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
                               .local_time = [] { return page_local_moment().minute; },
                               .game_ended = game_ended});
    // The same session object runs again each time, so the scores, the settings and the sound's
    // timeline carry over from one round to the next.
    for (;;) {
        session.run();
        plim_page_await_next_game();
    }
}

}  // namespace plim::web
