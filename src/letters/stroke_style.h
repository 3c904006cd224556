#pragma once
// The fifteen stroke styles of big letters: what is drawn in the pixel square of a lit sample.

#include <optional>

#include "letters/glyph_grid.h"
#include "letters/pixel_square.h"
#include "services/screen.h"

namespace plim::letters {

enum class StrokeStyle : int {
    FilledSquare = 1,
    SquareOutline = 2,
    FallingDiagonal = 3,  // top-left to bottom-right
    RisingDiagonal = 4,   // top-right to bottom-left
    VerticalBar = 5,
    HorizontalBar = 6,
    Cross = 7,
    DiagonalCross = 8,
    GlyphOutline = 9,
    Skeleton = 10,
    Circle = 11,
    Disc = 12,
    LowerRightEdges = 13,
    InsetSquare = 14,
    Triangle = 15,
};

// The style whose number equals `style` exactly; nothing for any other value.
std::optional<StrokeStyle> stroke_style_of(Single style);

// What a lit sample is drawn with.
struct Stroke {
    StrokeStyle style = StrokeStyle::FilledSquare;
    int colour = 0;
    Single radius = 0;  // of the circle styles
};

// Draws the strokes of one lit sample, in the order the style lists them.
void draw_strokes(services::Screen& screen, const Stroke& stroke, const PixelSquare& square,
                  const Neighbours& lit);

}  // namespace plim::letters
