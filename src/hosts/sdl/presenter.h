#pragma once
// How the window's picture reaches the display: through SDL's renderer or straight through the
// window's surface, one of the two for the whole life of a window.

#include "hosts/picture/picture_layout.h"
#include "hosts/picture/shown_screen.h"

namespace plim::sdl {

class Presenter {
  public:
    virtual ~Presenter() = default;

    // The size of what is drawn in pixels, of which the window's size is in points.
    virtual picture::Size output_size() = 0;
    // Shows the picture of `screen` where `layout` places it: the areas of `change`, or, when
    // `everything`, all of it and the bars. False when it could not be drawn.
    virtual bool show(const picture::ShownScreen& screen, const picture::ScreenChange& change,
                      const picture::PictureLayout& layout, bool everything) = 0;
    // What was drawn into was lost (a device reset): make it anew.
    virtual void recreate() = 0;
};

}  // namespace plim::sdl
