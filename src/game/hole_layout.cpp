/*
 * Turns the hole corners, with an optional offset, into screen pixels through the game's own
 * coordinate window.
 */
#include "game/hole_layout.h"

namespace plim::game {
namespace {

// The offset is added before the conversion: hole 1's test point is (20 + 45, 57 + 45), or (65,
// 102), in logical coordinates.
HolePixels corner_pixels_plus(HoleCorner offset) {
    HolePixels pixels{};
    for (std::size_t i = 0; i < kHoles; ++i) {
        pixels[i] = pixel_of({static_cast<double>(kHoleCorners[i].x + offset.x),
                              static_cast<double>(kHoleCorners[i].y + offset.y)});
    }
    return pixels;
}

}  // namespace

services::PixelPoint pixel_of(services::Point logical) {
    return services::CoordinateWindow(kWindowTopLeft, kWindowBottomRight).to_pixel(logical);
}

HolePixels hole_stamp_pixels() {
    return corner_pixels_plus({});
}

HolePixels test_point_pixels() {
    return corner_pixels_plus(kTestPointOffset);
}

}  // namespace plim::game
