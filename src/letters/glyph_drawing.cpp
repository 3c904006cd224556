/*
 * Turns each lit sample of a glyph grid into a pixel square and has its strokes drawn, passing on
 * which neighbours are lit.
 */
#include "letters/glyph_drawing.h"

namespace plim::letters {

void draw_glyph(services::Screen& screen, const GlyphGrid& grid, const GlyphPlacement& placement,
                StrokeStyle style, int colour) {
    const Stroke stroke{style, colour, circle_radius(placement.scale)};
    for (int column = 0; column < GlyphGrid::kColumns; ++column) {
        // At scale 3 and left 10, column 2 spans 16 to 19, shared by all its rows.
        const Span x = span_of(placement.scale, static_cast<Single>(column), placement.left);
        for (int row = 0; row < GlyphGrid::kRows; ++row) {
            if (!grid.lit(column, row)) {
                continue;
            }
            const Span y = span_of(placement.scale, static_cast<Single>(row), placement.top);
            draw_strokes(screen, stroke, PixelSquare{x, y}, grid.neighbours_of(column, row));
        }
    }
}

}  // namespace plim::letters
