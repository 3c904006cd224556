#pragma once
// Big letters: text drawn in large strokes built from the pixels of the screen's 8 x 16 font.

#include <string_view>

#include "services/services.h"

namespace plim::letters {

// Draws `text` with its top-left corner at (left, top), each font pixel a square of side
// `scale` drawn in stroke style `style` (1 to 15) in `colour`.
void DrawBigText(services::Services& system, std::string_view text, float scale, float colour,
                 float style, float top, float left);

}  // namespace plim::letters
