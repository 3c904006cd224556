#pragma once
// A run of the game on the headless host, as the command line asks for it.

#include "app/options.h"

namespace plim::app {

// Returns the process's exit code.
int run_headless(const Options& options);

}  // namespace plim::app
