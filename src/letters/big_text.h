#pragma once
// Big letters: text drawn in large strokes built from the pixels of the screen's 8 x 16 font.

#include <string_view>

#include "services/services.h"

namespace plim::letters {

// How big letters look: each font pixel a square of side `scale` drawn in stroke style `style`
// (1 to 15; any other value draws nothing) in `colour`, rounded to an integer.
struct Lettering {
    float scale = 1;
    float colour = 15;
    float style = 1;
};
// Where the text's top-left corner lies, in logical coordinates.
struct TextCorner {
    float left = 0;
    float top = 0;
};

// Draws `text` with its top-left corner at `corner`. Each character is printed into the top-left
// text cell and read back from there; afterwards that cell is blank, the text colour is 15, the
// cursor is at the start of text row 2 and the palette is the standard one.
void DrawBigText(services::Services& system, std::string_view text, Lettering lettering,
                 TextCorner corner);

}  // namespace plim::letters
