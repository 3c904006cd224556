#include "hosts/web/page_host.h"

#include <algorithm>
#include <iostream>

#include "hosts/common/banner.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_clock.h"
#include "hosts/web/page_display.h"
#include "hosts/web/page_sound.h"
#include "hosts/web/page_wait.h"

namespace plim::web {
namespace {

// The best score of all games in this browser, this one's included, which the browser keeps.
int keep_best_score(int score) {
    const int best = std::max(score, plim_page_best_score());
    plim_page_keep_best_score(best);
    return best;
}

}  // namespace

AfterGame run_in_page(platform::Machine& machine, realtime::PacedInput input, hosts::RunLog& log,
                      const Program& program) {
    const PageClock clock;
    PageWait events(clock);
    PageDisplay display;
    PageSound sound(clock);
    // Printed text copied to the printer goes to the browser's console, as do run-time errors.
    realtime::PacedHost host({clock, events, display, sound}, std::move(input), log, std::cout,
                             std::cerr);
    program(machine, host);
    if (machine.quit_request) {
        return AfterGame::Quit;
    }
    const int score = host.score();
    const auto chosen =
        host.wait_after_end(machine, hosts::end_banner(score, keep_best_score(score)));
    return chosen ? AfterGame::Quit : AfterGame::PlayAgain;
}

}  // namespace plim::web
