/*
 * Fills the grid from the screen and tells which samples around a given one are lit.
 */
#include "letters/glyph_grid.h"

namespace plim::letters {

// Takes sample positions only: from column 0 the left lookups land on the zero border, but from a
// border entry they could leave the array.
Neighbours GlyphGrid::neighbours_of(int column, int row) const {
    return {
        .left = lit(column - 1, row),
        .right = lit(column + 1, row),
        .above = lit(column, row - 1),
        .below = lit(column, row + 1),
        .above_left = lit(column - 1, row - 1),
        .above_right = lit(column + 1, row - 1),
        .below_left = lit(column - 1, row + 1),
        .below_right = lit(column + 1, row + 1),
    };
}

void GlyphGrid::sample(services::Screen& screen) {
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            set(column, row,
                static_cast<Single>(
                    screen.read_pixel({static_cast<double>(column), static_cast<double>(row)})));
        }
    }
}

}  // namespace plim::letters
