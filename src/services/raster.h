#pragma once
// The pixel painter under the screen services: lines, boxes, circles and flood fill in screen
// pixels, each clipped to the screen before it loops.

#include <cstdint>

#include "platform/vga.h"
#include "services/coordinate_window.h"

namespace plim::services::raster {

void plot(platform::Vga& vga, PixelPoint p, std::uint8_t colour);
// Both end points included.
void line(platform::Vga& vga, PixelPoint a, PixelPoint b, std::uint8_t colour);
// The outline of the rectangle with corners a and b, both included, in either order.
void box(platform::Vga& vga, PixelPoint a, PixelPoint b, std::uint8_t colour);
void filled_box(platform::Vga& vga, PixelPoint a, PixelPoint b, std::uint8_t colour);
// An 8-connected ring of pixels; radius 0 is the centre pixel.
void circle(platform::Vga& vga, PixelPoint centre, std::int64_t radius, std::uint8_t colour);
// Paints the 4-connected region around `start` that is not of the border colour.
void flood_fill(platform::Vga& vga, PixelPoint start, std::uint8_t colour, std::uint8_t border);

}  // namespace plim::services::raster
