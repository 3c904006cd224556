#pragma once
// Where the holes lie: the hole table's corners, the hit regions and the places the game stamps
// and tests a plim from a corner, in the logical coordinates of the game's window; and the same
// places in pixels, for what draws the pictures or looks at the screen.

#include <array>
#include <cstdint>

#include "services/coordinate_window.h"

namespace plim::game {

inline constexpr int kHoles = 12;

// The coordinate window the game lays over the screen: (0, 0) top left, (640, 480) bottom right.
inline constexpr services::Point kWindowTopLeft = {0, 0};
inline constexpr services::Point kWindowBottomRight = {640, 480};

struct HoleCorner {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// Each hole's top-left corner, holes 1 to 12 row by row from the top left. They are not on an
// exact grid, and are used as they stand.
inline constexpr std::array<HoleCorner, kHoles> kHoleCorners = {{
    {20, 57},
    {174, 57},
    {352, 57},
    {502, 57},  //
    {19, 190},
    {174, 184},
    {351, 186},
    {502, 186},  //
    {21, 318},
    {172, 315},
    {350, 316},
    {502, 315},  //
}};

// A plim is stamped this far from its hole's corner.
inline constexpr HoleCorner kPlimOffset = {9, 10};
// The point, from a hole's corner, that shows the plim's colour while the hole holds a plim.
inline constexpr HoleCorner kTestPointOffset = {45, 45};

// A screen rectangle as the capture takes it: both corners included.
struct CaptureArea {
    services::Point first;
    services::Point last;
};
// The plim, from the top-left corner of the screen where its picture shows it.
inline constexpr CaptureArea kPlimCapture = {{0, 0}, {89, 87}};
// An empty hole, one row below hole 1's corner: a stamped hole lies a pixel higher than the
// board's own.
inline constexpr CaptureArea kHoleCapture = {{20, 58}, {130, 167}};

// A hole's hit region: a point lies in it when left < x < right and top < y < bottom.
struct HitRegion {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};
// Holes 1 to 12; they follow the holes' rows and columns, not the corners.
inline constexpr std::array<HitRegion, kHoles> kHitRegions = {{
    {23, 128, 62, 167},
    {175, 280, 62, 167},
    {352, 457, 62, 167},
    {503, 610, 62, 167},
    {23, 128, 190, 296},
    {175, 280, 190, 296},
    {352, 457, 190, 296},
    {503, 610, 190, 296},
    {23, 128, 318, 423},
    {175, 280, 318, 423},
    {352, 457, 318, 423},
    {503, 610, 318, 423},
}};

// The pixel a logical point of the game's window falls on.
services::PixelPoint pixel_of(services::Point logical);
// For holes 1 to 12 in order, in pixels: where each hole's sprite is stamped, and its test point.
using HolePixels = std::array<services::PixelPoint, kHoles>;
HolePixels hole_stamp_pixels();
HolePixels test_point_pixels();

}  // namespace plim::game
