#pragma once
// The desktop's cursor over the window: blank, or the game's pointer at the picture's scale, so
// that the pointer follows the mouse over the picture with no frame drawn for a move.

#include <SDL.h>

#include <memory>
#include <optional>

#include "hosts/picture/pointer_image.h"

namespace plim::sdl {

class WindowCursor {
  public:
    // Blank.
    WindowCursor();

    // Shows `image` at `scale` output pixels a screen pixel, or blank (none). False when the
    // desktop cannot show that picture as its cursor: the cursor is blank then.
    bool show(const std::optional<picture::PointerImage>& image, double scale);
    // Whether it shows a picture.
    bool showing() const { return showing_; }

  private:
    struct FreeCursor {
        void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
    };
    struct Made {
        picture::PointerImage image;
        double scale = 0;
        std::unique_ptr<SDL_Cursor, FreeCursor> cursor;  // none when it could not be made
    };

    std::optional<Made> made_;  // the newest picture asked for
    bool showing_ = false;
};

}  // namespace plim::sdl
