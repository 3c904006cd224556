#pragma once
// GRID4.PCX: the board, a lawn with twelve identical holes in three rows of four, and a plain
// strip along the bottom for the time bar and the score.

#include "canvas.h"

namespace plim::pictures {

// One empty hole with the lawn around it, kHoleWidth x kHoleHeight: the same at every hole, so
// that the game's hole sprite restamps any hole unseen. Under every pixel of colour 12 of the
// plim it shows colour 14 or 15, so that the plim's AND stamp keeps its colour.
Canvas hole_picture();

// The whole 640 x 480 board.
Canvas board_picture();

}  // namespace plim::pictures
