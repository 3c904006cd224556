#pragma once
// A run of the game on the headless host, as the command line asks for it.

#include "app/options.h"
#include "hosts/common/input.h"

namespace plim::app {

// Returns the process's exit code. A player given plays the game in place of --autoplay's.
int run_headless(const Options& options, hosts::InputSource* player = nullptr);

}  // namespace plim::app
