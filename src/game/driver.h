#pragma once
// The game's main flow: start-up, the opening, the timed main loop, the game over and the end.

#include "services/services.h"

namespace plim::game {

void run_game(services::Services& system);

}  // namespace plim::game
