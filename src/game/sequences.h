#pragma once
// The big-letter sequences before and after play: the title, countdown and "GO"; the flashing
// plims and "GAME" "OVER".

#include <cstdint>

#include "game/board.h"

namespace plim::game {

// Writes "ZAPT", "THE", "PLIM" over the holes, counts down from 4, shows "GO" three times; leaves
// `score` at 0 and `gameLength` at 90.
void OpeningSequence(services::Services& system, const Board& board, std::int16_t& score,
                     std::int16_t& gameLength);

// Flashes all plims four times, writes "GAME" "OVER" over the top two rows and brings up plims in
// the bottom row one a second.
void GameOverSequence(services::Services& system, const Board& board);

}  // namespace plim::game
