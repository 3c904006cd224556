#pragma once
// The real-time host: the game in a window, with sound. The program runs on the calling (main)
// thread, paced by the real-time core; SDL's audio thread plays the tones. No other thread. The
// window and the sound device stay open for the whole session, game after game.

#include "hosts/common/run_log.h"
#include "hosts/realtime/score_store.h"
#include "hosts/realtime/session.h"
#include "hosts/sdl/settings.h"

namespace plim::sdl {

// Opens the window and plays the session of `games` in it, with everything written to `log`
// and the best score kept in `scores`. Gives the process's exit code: the last program's (0
// when the window was closed, 130 after SIGINT and 143 after SIGTERM) or the player's quit
// after a whole game; 1, with a line on standard error, when no window can be opened or the X
// server went away.
int run_in_window(const Settings& settings, hosts::RunLog& log, realtime::ScoreStore& scores,
                  const realtime::GameMaker& games, realtime::SessionSettings session);

}  // namespace plim::sdl
