#pragma once
// The game's shared state, owned by the main flow for the whole run and lent to the procedures.

#include <cstdint>

namespace plim::game {

struct GameState {
    std::int16_t score = 0;       // points; 10 a hit
    std::int16_t gameLength = 0;  // seconds of play, 90 once the opening has run
    float startTime = 0;          // the clock when play began
};

}  // namespace plim::game
