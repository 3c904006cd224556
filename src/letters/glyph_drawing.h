#pragma once
// Drawing one sampled glyph as a big letter: every lit entry of the glyph grid becomes a pixel
// square of side `scale` drawn in a stroke style.

#include "letters/glyph_grid.h"
#include "letters/stroke_style.h"
#include "services/screen.h"

namespace plim::letters {

// Where the letter goes: the logical left edge and top of its first pixel square.
struct GlyphPlacement {
    Single scale = 1;
    Single left = 0;
    Single top = 0;
};

// Visits the samples column by column from the left, each column from the top.
void draw_glyph(services::Screen& screen, const GlyphGrid& grid, const GlyphPlacement& placement,
                StrokeStyle style, int colour);

}  // namespace plim::letters
