#pragma once
// The browser host: the game in a web page, with sound. The program runs in the page's dedicated
// worker, paced by the real-time core, and returns to the browser whenever it is far enough ahead
// of the wall clock. The page plays one session for as long as it is open: after a quit (Q, a
// game ended by Ctrl+Break or an error) it keeps the last screen until the player asks for
// another game. The browser keeps the best score.

#include <cstdint>

#include "hosts/common/run_log.h"
#include "hosts/realtime/session.h"

namespace plim::web {

// Plays the session of `games` in the page, with everything written to `log`, on a wall clock
// `wall_speed` times faster than the page's (1 but in a test); never returns.
[[noreturn]] void run_in_page(const realtime::GameMaker& games, hosts::RunLog& log,
                              std::int64_t wall_speed);

}  // namespace plim::web
