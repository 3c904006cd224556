#pragma once
// The game's main flow: start-up, the opening, the timed main loop, the game over and the end.

#include "game/board.h"
#include "game/game_state.h"
#include "services/services.h"

namespace plim::game {

// Whether play goes on: less than `gameLength` seconds since `startTime`.
bool PlayGoesOn(float startTime, float now, std::int16_t gameLength);
// Whether a pop-up tick is due: strictly more than half a second since the last one.
bool PopUpTickDue(float lastTickTime, float now);

// The whole program: runs once and ends the program.
void run_game(services::Services& system);

// Screen, pictures, the score line for 0 and the arrow pointer: the board as play will see it.
void SetUpBoard(services::Services& system, Board& board);
// The board, then the opening, which sets the score and the game length.
void StartUp(services::Services& system, Board& board, GameState& state);
// The timed main loop: plims pop up and vanish, hits score and the time bar grows until
// `gameLength` seconds have passed since `startTime`. Gives the number of passes.
long long PlayMainLoop(services::Services& system, const Board& board, GameState& state);

}  // namespace plim::game
