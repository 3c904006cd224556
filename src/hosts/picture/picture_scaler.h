#pragma once
// The screen's colour numbers enlarged by a whole factor, nearest neighbour, into pixels of one,
// two, three or four bytes: each colour number becomes its pixel value in the target's format.

#include <array>
#include <cstdint>

#include "hosts/picture/picture_layout.h"
#include "platform/palette.h"
#include "platform/vga.h"

namespace plim::picture {

// The pixel value of each colour number.
using Texels = std::array<std::uint32_t, platform::kColours>;

struct PixelTarget {
    std::uint8_t* first;  // where the area's top left pixel goes
    int pitch;            // bytes from one row to the next
    int bytes_per_pixel;  // 1 to 4; the value's low bytes in the machine's byte order
};

// Writes `area` of `screen` enlarged `factor` times: its screen pixel (x, y) fills the target's
// pixels from ((x - area.x) * factor, (y - area.y) * factor), factor by factor.
void scale_area(const platform::Framebuffer& screen, const Texels& texels, Rect area, int factor,
                PixelTarget target);

}  // namespace plim::picture
