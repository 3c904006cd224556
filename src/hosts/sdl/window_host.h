#pragma once
// The real-time host: the game in a window, with sound. The program runs on the calling (main)
// thread, paced by the real-time core; SDL's audio thread plays the tones. No other thread.

#include <functional>
#include <optional>

#include "hosts/common/run_log.h"
#include "hosts/realtime/paced_host.h"
#include "hosts/sdl/settings.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace plim::sdl {

// Runs the program on the machine and gives its exit code.
using Program = std::function<int(platform::Machine&, platform::Host&)>;

struct WindowRun {
    // The program's: 0 when the window was closed, 130 after SIGINT and 143 after SIGTERM; 1,
    // with a line on standard error, when no window can be opened or the X server went away.
    int exit_code = 0;
    std::optional<int> score;  // the game's last score, when the program ran
};

// Runs `program` with the window open until it ends, with `input` played in and everything
// written to `log`.
WindowRun run_in_window(const Settings& settings, platform::Machine& machine,
                        realtime::PacedInput input, hosts::RunLog& log, const Program& program);

}  // namespace plim::sdl
