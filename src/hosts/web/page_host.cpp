#include "hosts/web/page_host.h"

#include <iostream>

#include "hosts/realtime/score_store.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_clock.h"
#include "hosts/web/page_display.h"
#include "hosts/web/page_sound.h"
#include "hosts/web/page_wait.h"

namespace plim::web {
namespace {

// The best score kept in the browser's storage, which the page hands over at each start.
class PageScoreStore final : public realtime::ScoreStore {
  public:
    std::optional<int> best() const override {
        const int kept = plim_page_best_score();
        return kept > 0 ? std::optional<int>(kept) : std::nullopt;
    }
    void offer(int score) override {
        if (score > plim_page_best_score()) {
            plim_page_keep_best_score(score);
        }
    }
};

}  // namespace

void run_in_page(const realtime::GameMaker& games, hosts::RunLog& log) {
    const PageClock clock;
    PageWait events(clock);
    PageDisplay display;
    PageSound sound(clock);
    PageScoreStore scores;
    // Printed text copied to the printer goes to the browser's console, as do run-time errors.
    realtime::Session session(
        {clock, events, display, sound}, scores, games, log, std::cout, std::cerr,
        {.play_again = true, .limits = {}, .game_starts = [] { plim_page_game_started(); }});
    for (;;) {
        session.run();
        plim_page_await_next_game();
    }
}

}  // namespace plim::web
