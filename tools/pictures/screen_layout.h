#pragma once
// Where the game puts things on the screen, in pixels, as the two pictures must fit them.

#include <algorithm>
#include <array>

#include "game/hole_layout.h"

namespace plim::pictures {

struct PixelPoint {
    int x = 0;
    int y = 0;
};

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// A place of the game's in pixels.
inline PixelPoint pixel_of(services::Point logical) {
    const services::PixelPoint pixel = game::pixel_of(logical);
    return {static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
}
inline int pixels_across(const game::CaptureArea& area) {
    return pixel_of(area.last).x - pixel_of(area.first).x + 1;
}
inline int pixels_down(const game::CaptureArea& area) {
    return pixel_of(area.last).y - pixel_of(area.first).y + 1;
}

// The empty hole as the game captures it from the board and stamps it back.
inline const int kHoleWidth = pixels_across(game::kHoleCapture);
inline const int kHoleHeight = pixels_down(game::kHoleCapture);
// Where the game stamps each hole's sprite, holes 1 to 12, row by row from the top-left.
inline const std::array<PixelPoint, game::kHoles> kHoleStamps = [] {
    std::array<PixelPoint, game::kHoles> stamps{};
    const auto pixels = game::hole_stamp_pixels();
    // std::transform, not the ranges one, which the WebAssembly build's C++ library lacks.
    std::transform(pixels.begin(), pixels.end(), stamps.begin(), [](services::PixelPoint p) {
        return PixelPoint{static_cast<int>(p.x), static_cast<int>(p.y)};
    });
    return stamps;
}();
// The capture of the hole sprite starts one row below hole 1's stamp, so the board holds hole 1
// one row lower than its stamps put it; after its first restamp it sits one row higher.
inline const PixelPoint kHoleCapture = pixel_of(game::kHoleCapture.first);

// The plim, stamped with AND at the hole's stamp point plus an offset.
inline const int kPlimWidth = pixels_across(game::kPlimCapture);
inline const int kPlimHeight = pixels_down(game::kPlimCapture);
inline constexpr PixelPoint kPlimOffset = {game::kPlimOffset.x, game::kPlimOffset.y};
// The point of the plim that the game tests for its colour to tell whether a hole holds one.
inline constexpr PixelPoint kPlimTestPoint = {game::kTestPointOffset.x - game::kPlimOffset.x,
                                              game::kTestPointOffset.y - game::kPlimOffset.y};
// HAPPY.PCX holds the plim in its bottom-left corner.
inline const PixelPoint kPlimInPicture = {0, kScreenHeight - kPlimHeight};

// The strip along the bottom where the game draws the time bar and the score.
inline constexpr int kStripTop = 430;

}  // namespace plim::pictures
