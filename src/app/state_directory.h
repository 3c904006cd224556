#pragma once
// Where the window keeps the player's state between runs: the best score, the best games and
// their replays.

#include <filesystem>
#include <optional>

namespace plim::app {

// $XDG_STATE_HOME/plim ($HOME/.local/state/plim when XDG_STATE_HOME is unset); nothing when
// neither is set.
std::optional<std::filesystem::path> state_directory();

}  // namespace plim::app
