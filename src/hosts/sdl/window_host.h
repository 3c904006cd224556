#pragma once
// The real-time host: the game in a window, with sound. The program runs on a thread of its own;
// the calling (main) thread owns the window, takes the events and presents the frames, and SDL's
// audio thread plays the tones.

#include <functional>

#include "hosts/sdl/settings.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace plim::sdl {

// Runs the program on the machine and gives its exit code.
using Program = std::function<int(platform::Machine&, platform::Host&)>;

// Runs `program` on its own thread with the window open until it ends, and gives its exit code:
// 0 when the window was closed, 130 after SIGINT and 143 after SIGTERM; 1, with a line on
// standard error, when no window can be opened.
int run_in_window(const Settings& settings, platform::Machine& machine, const Program& program);

}  // namespace plim::sdl
