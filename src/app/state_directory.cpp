/*
 * Picks the directory from the environment at each call, treating an empty variable as unset; it
 * neither creates the directory nor checks that it exists.
 */
#include "app/state_directory.h"

#include <cstdlib>

namespace plim::app {

std::optional<std::filesystem::path> state_directory() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "plim";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "state" / "plim";
    }
    return std::nullopt;
}

}  // namespace plim::app
