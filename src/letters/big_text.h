#pragma once
// Big letters: text drawn in large strokes built from the pixels of the screen's 8 x 16 font.

#include <string_view>

#include "services/services.h"

namespace plim::letters {

// Draws `text` with its top-left corner at (left, top), each font pixel a square of side
// `scale` drawn in stroke style `style` (1 to 15; any other value draws nothing) in `colour`,
// rounded to an integer. Each character is printed into the top-left text cell and read back
// from there; afterwards that cell is blank, the text colour is 15, the cursor is at the start
// of text row 2 and the palette is the standard one.
void DrawBigText(services::Services& system, std::string_view text, float scale, float colour,
                 float style, float top, float left);

}  // namespace plim::letters
