#pragma once
// The real-time host: the game in a window, with sound. The program runs on the calling (main)
// thread, paced by the real-time core; SDL's audio thread plays the tones. No other thread. After
// the program's own end the window can keep its last screen and play again, with the window and
// the sound device kept open.

#include <functional>
#include <optional>

#include "hosts/common/run_log.h"
#include "hosts/realtime/paced_host.h"
#include "hosts/sdl/settings.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace plim::sdl {

// How a run of the program ended.
struct ProgramRun {
    int exit_code = 0;
    bool own_end = false;  // the program's own end, not a break, an error or a quit
};

// Runs the program on the machine.
using Program = std::function<ProgramRun(platform::Machine&, platform::Host&)>;

// One game: the machine it runs on and its input.
struct WindowGame {
    platform::Machine machine;
    realtime::PacedInput input;
};

// What the window's games need from whoever runs them.
struct WindowSession {
    // The first game (`number` 0), then each one played again.
    std::function<WindowGame(int number)> make_game;
    Program program;
    // After the program's own end the player may play again; else the run ends with it.
    bool play_again = true;
    // The machine freezes by itself when the window is minimised or loses the keyboard focus.
    bool auto_pause = true;
    // The best score so far, for the title and the banner after the end; nothing while none.
    std::function<std::optional<int>()> best_score;
    // Game `number` ended with `score`, `whole` when the program came to its own end.
    std::function<void(int number, int score, bool whole)> game_ended;
};

struct WindowRun {
    // The program's: 0 when the window was closed, 130 after SIGINT and 143 after SIGTERM; 1,
    // with a line on standard error, when no window can be opened or the X server went away.
    int exit_code = 0;
};

// Runs the session's games with the window open until the player quits, or the program ends in
// any other way than its own end, with everything written to `log`.
WindowRun run_in_window(const Settings& settings, hosts::RunLog& log, const WindowSession& session);

}  // namespace plim::sdl
