#pragma once
// A run of the game on the headless host, as the command line asks for it.

#include <optional>

#include "app/options.h"
#include "hosts/common/input.h"
#include "hosts/common/script.h"

namespace plim::app {

// Returns the process's exit code. A player given plays the game in place of --autoplay's, and
// its recording says what it moved the pointer with.
int run_headless(const Options& options, hosts::InputSource* player = nullptr,
                 std::optional<hosts::PointerKind> pointer = std::nullopt);

}  // namespace plim::app
