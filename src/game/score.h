#pragma once
// The hit test and the score line: touching a plim with the pointer scores.

#include <cstdint>
#include <string>

#include "game/board.h"

namespace plim::game {

// The hole whose region holds the point, 1 to 12, or 0 when none does.
int HoleUnder(float x, float y);

// If the pixel under the pointer has the plim's colour inside a hole's region: 10 points, the
// rising sweep, the plim hidden and the score redrawn.
void CheckHit(services::Services& system, const Board& board, std::int16_t& score);

// "Score " followed by the number text of the score.
std::string ScoreText(std::int16_t score);
// Clears the score box over the previous digits and draws the score line in big letters.
void ShowScore(services::Services& system, std::int16_t score);

}  // namespace plim::game
