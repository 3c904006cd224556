#pragma once
// A run of the game in a window, in real time, as the command line asks for it.

#include "app/options.h"

namespace plim::app {

// Returns the process's exit code.
int run_window(const Options& options);

}  // namespace plim::app
