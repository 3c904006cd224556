#pragma once
// The playing field: the screen set-up, the hole table, the two pictures captured from the
// viewer, and the only two ways a plim is drawn or removed.

#include <array>
#include <cstdint>

#include "game/hole_layout.h"
#include "services/services.h"

namespace plim::game {

inline constexpr int kPlimColour = 12;

// Rows 0 to 12, columns 0 to 2: column 1 is a hole's x, column 2 its y, in logical coordinates.
// Row 0 and column 0 are never filled and stay 0.
using HoleTable = std::array<std::array<std::int16_t, 3>, kHoles + 1>;

struct Board {
    // The size the program gives both sprite buffers: more than either capture takes (the
    // larger, the hole's, 4 + 110 x 4 x 14 bytes), as board.cpp checks.
    static constexpr std::size_t kSpriteWords = 6751;

    HoleTable holes{};
    services::ImageBuffer plimSprite{kSpriteWords};  // the plim (kPlimCapture)
    services::ImageBuffer holeSprite{kSpriteWords};  // an empty hole (kHoleCapture)
};

// A hole's top-left corner. The hole number is rounded to the nearest integer; outside 0 to 12
// it is the run-time error "Subscript out of range".
HoleCorner HoleAt(services::Services& system, const Board& board, float hole);

// Graphics mode, the coordinate window (0, 0)-(640, 480), the random seed from the clock, the
// hole table.
void SetUpScreen(services::Services& system, Board& board);
// Shows the plim picture with the viewer, captures the plim sprite and clears the screen.
void LoadPlimSprite(services::Services& system, Board& board);
// Shows the board with the viewer, leaves it on the screen and captures the hole sprite.
void LoadBoard(services::Services& system, Board& board);

// Stamps a plim onto the hole (AND with the screen), records the plim shown there and sounds
// 10 x hole + 250 Hz for a tick.
void ShowPlim(services::Services& system, const Board& board, float hole);
// Stamps the empty hole back; if the hole's test point showed a plim, sounds 70 Hz for 0.1 tick
// first and records the plim gone once the hole is empty.
void HidePlim(services::Services& system, const Board& board, float hole);

}  // namespace plim::game
