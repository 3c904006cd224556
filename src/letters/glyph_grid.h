#pragma once
// The glyph grid: the colours of the 8 x 16 pixels of the top-left text cell, as singles, inside
// a border one entry wide that is always 0, so every neighbour of a sample reads a defined entry.

#include <array>
#include <cstddef>

#include "letters/pixel_square.h"
#include "services/screen.h"

namespace plim::letters {

// Which of the eight neighbours of a sample are lit.
struct Neighbours {
    bool left = false;
    bool right = false;
    bool above = false;
    bool below = false;
    bool above_left = false;
    bool above_right = false;
    bool below_left = false;
    bool below_right = false;
};

class GlyphGrid {
  public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 16;

    // Column -1 to kColumns and row -1 to kRows; the border entries are 0.
    Single entry(int column, int row) const { return entries_[index(column, row)]; }
    bool lit(int column, int row) const { return entry(column, row) != 0; }
    Neighbours neighbours_of(int column, int row) const;

    // Column 0 to kColumns - 1 and row 0 to kRows - 1.
    void set(int column, int row, Single colour) { entries_[index(column, row)] = colour; }
    // Reads the pixels of the top-left text cell, column by column, each from the top.
    void sample(services::Screen& screen);

  private:
    static constexpr int kStride = kRows + 2;
    static constexpr std::size_t index(int column, int row) {
        return static_cast<std::size_t>((column + 1) * kStride + row + 1);
    }

    std::array<Single, (kColumns + 2) * kStride> entries_{};
};

}  // namespace plim::letters
