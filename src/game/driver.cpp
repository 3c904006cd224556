#include "game/driver.h"

namespace plim::game {

void run_game(services::Services& system) {
    system.screen.set_graphics_mode();
    system.keyboard.wait_for_key(200);
}

}  // namespace plim::game
