#pragma once
// How large the window opens: the whole factor of 640 x 480 asked for while the window fits the
// desktop's usable area, else the largest that fits.

#include <optional>
#include <string>

#include "hosts/picture/picture_layout.h"

namespace plim::sdl {

struct WindowFactor {
    int factor = 1;
    // The factor asked for did not fit: why, in one line without "plim: " and its end.
    std::optional<std::string> notice;
};

// `usable`: the desktop's usable area, nothing when unknown; `decorations`: what the window
// manager's frame adds to the window's size, where it is known.
WindowFactor window_factor(std::optional<int> requested, std::optional<picture::Size> usable,
                           picture::Size decorations);

}  // namespace plim::sdl
