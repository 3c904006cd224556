/*
 * Works out where the 640 x 480 screen lies in an output of a given size, and turns window
 * positions back into screen points. The constructor settles the picture's rectangle once, in
 * output pixels, and the queries read it. Pointer positions come in window points, so they are
 * scaled to output pixels before they meet the picture.
 */
#include "hosts/sdl/picture_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/vga.h"

namespace plim::sdl {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

Rect centred(Size output, int width, int height) {
    return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

Rect fitting_rect(Size output) {
    // The tighter axis decides: 1920 x 1080 gives min(3, 2.25) = 2.25, so a picture of 1440 x 1080
    // at (240, 0).
    const double scale = std::min(static_cast<double>(output.width) / kScreenWidth,
                                  static_cast<double>(output.height) / kScreenHeight);
    const int width = std::max(1, static_cast<int>(std::lround(kScreenWidth * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(kScreenHeight * scale)));
    // Capped by the output, so an output of 0 x 0 gives an empty picture although both sizes above
    // are at least 1.
    return centred(output, std::min(width, output.width), std::min(height, output.height));
}

}  // namespace

int whole_factor_fitting(Size area) {
    return std::max(1, std::min(area.width / kScreenWidth, area.height / kScreenHeight));
}

PictureLayout::PictureLayout(Size window, Size output, ScaleMode mode)
    : window_(window), output_(output) {
    // 1920 x 1080 gives min(3, 2) = 2, so 1280 x 960 at (320, 60). An output smaller than the
    // screen gives 0 and gets the fitted picture in either mode.
    const int factor = std::min(output.width / kScreenWidth, output.height / kScreenHeight);
    if (mode == ScaleMode::Whole && factor >= 1) {
        picture_ = centred(output, kScreenWidth * factor, kScreenHeight * factor);
    } else {
        picture_ = fitting_rect(output);
    }
}

// Judged by the rectangle, not the mode: a fitted picture that comes out at 1280 x 960 is whole
// too.
bool PictureLayout::whole_scale() const {
    return picture_.width % kScreenWidth == 0 && picture_.height % kScreenHeight == 0 &&
           picture_.width / kScreenWidth == picture_.height / kScreenHeight;
}

int PictureLayout::sharp_factor() const {
    const double scale = std::max(static_cast<double>(picture_.width) / kScreenWidth,
                                  static_cast<double>(picture_.height) / kScreenHeight);
    // Rounded up, so that the enlarged screen is only ever smoothed down: 2.25 gives 3.
    return std::max(1, static_cast<int>(std::ceil(scale)));
}

bool PictureLayout::over_picture(double window_x, double window_y) const {
    if (window_.width <= 0 || window_.height <= 0) {
        return false;
    }
    const double x = window_x * output_.width / window_.width;
    const double y = window_y * output_.height / window_.height;
    return x >= picture_.x && x < picture_.x + picture_.width && y >= picture_.y &&
           y < picture_.y + picture_.height;
}

platform::PointerPosition PictureLayout::screen_point(double window_x, double window_y) const {
    if (window_.width <= 0 || window_.height <= 0 || picture_.width <= 0 || picture_.height <= 0) {
        return {};
    }
    const double x = window_x * output_.width / window_.width;
    const double y = window_y * output_.height / window_.height;
    const auto column =
        static_cast<int>(std::floor((x - picture_.x) * kScreenWidth / picture_.width));
    const auto row =
        static_cast<int>(std::floor((y - picture_.y) * kScreenHeight / picture_.height));
    // A position on the bars lands on the nearest edge of the screen.
    return {std::clamp(column, 0, kScreenWidth - 1), std::clamp(row, 0, kScreenHeight - 1)};
}

}  // namespace plim::sdl
