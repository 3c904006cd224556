#pragma once
// What the command line asks of the games kept in the state directory: their list (--scores),
// and the recording that a --watch names.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "hosts/common/banner.h"

namespace plim::app {

// Prints the ten best games kept, best first, or a line saying none is; gives the exit code.
int print_kept_games(std::ostream& out, std::ostream& err);

// The recording `watch` names: "best" or N, the N-th of the ten kept (1 the best), else a path
// as it stands; nothing, after saying why in one line on `err`, for a kept game there is not.
std::optional<std::filesystem::path> replay_to_watch(const std::string& watch, std::ostream& err);

// Whose game the replay `watch` names is: the player's own where it names a kept game, else a
// recording's from elsewhere.
hosts::ReplaySource replay_source(const std::string& watch);

}  // namespace plim::app
