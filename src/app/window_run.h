#pragma once
// A run of the game in a window, in real time, as the command line asks for it.

#include <cstdint>

#include "app/options.h"

namespace plim::app {

// The wall clock runs `wall_speed` times faster than the system's (1 but in tests). Returns the
// process's exit code.
int run_window(const Options& options, std::int64_t wall_speed);

}  // namespace plim::app
