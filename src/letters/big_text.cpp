/*
 * Uses the screen itself as the font source: each character is printed in the top-left cell, its
 * pixels are sampled into one reused grid, and the grid is drawn enlarged at the pen. The pen then
 * moves right by eight scaled columns; nothing wraps to a new line.
 */
#include "letters/big_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "letters/glyph_drawing.h"
#include "letters/glyph_grid.h"
#include "letters/pixel_square.h"
#include "letters/stroke_style.h"

namespace plim::letters {
namespace {

constexpr int kTextColour = 15;
constexpr int kCornerRow = 1;
constexpr int kCornerColumn = 1;

// The colour handed to the drawing operations, which decide what values outside 0 to 15 do.
int stroke_colour_of(Single colour) {
    // Clamping happens in 64 bits before narrowing, so a colour of 3e9 becomes 2147483647 instead
    // of wrapping.
    constexpr std::int64_t kLowest = std::numeric_limits<int>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(services::round_to_integer(colour), kLowest, kHighest));
}

}  // namespace

void DrawBigText(services::Services& system, std::string_view text, Lettering lettering,
                 TextCorner corner) {
    const Single scale = lettering.scale;
    services::Screen& screen = system.screen;
    screen.set_text_colour(kTextColour);
    GlyphGrid grid;
    const std::optional<StrokeStyle> stroke_style = stroke_style_of(lettering.style);
    const int stroke_colour = stroke_colour_of(lettering.colour);
    const std::size_t length = text.size();
    Single pen_x = corner.left;
    for (std::size_t i = 0; i < length; ++i) {
        screen.locate(kCornerRow, kCornerColumn);
        screen.print(text.substr(i, 1));
        // Every sample is read before any stroke is drawn: strokes may land on the cell itself.
        grid.sample(screen);
        if (stroke_style) {
            draw_glyph(screen, grid, {scale, pen_x, corner.top}, *stroke_style, stroke_colour);
        }
        // At scale 2.5 the pen moves 20 units. The sum is rounded to single once per character,
        // even when the style draws nothing.
        pen_x = stored(static_cast<Extended>(scale) * GlyphGrid::kColumns + pen_x);
    }
    // An empty text gets this clean-up too.
    screen.locate(kCornerRow, kCornerColumn);
    screen.print(" ");
    screen.reset_palette();
}

}  // namespace plim::letters
