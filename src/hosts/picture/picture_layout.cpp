/*
 * Places the screen centred in the output and converts points and areas between window units,
 * output pixels and screen pixels. The constructor settles the picture's rectangle once and the
 * other methods work from it, so a changed window size needs a new layout. Window points are first
 * scaled to output pixels, then taken relative to the picture, while areas go through covering in
 * whole numbers.
 */
#include "hosts/picture/picture_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/vga.h"

namespace plim::picture {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

Rect centred(Size output, int width, int height) {
    // An odd spare pixel falls to the right or bottom: 1280 in 1281 leaves 0 on the left and 1 on
    // the right.
    return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

Rect fitting_rect(Size output) {
    // The tighter axis decides: an output of 1000 x 600 gives min(1.5625, 1.25), so a picture of
    // 800 x 600 at x = 100.
    const double scale = std::min(static_cast<double>(output.width) / kScreenWidth,
                                  static_cast<double>(output.height) / kScreenHeight);
    const int width = std::max(1, static_cast<int>(std::lround(kScreenWidth * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(kScreenHeight * scale)));
    // The output's size outranks the minimum of 1, so an output without width gives a picture
    // without width.
    return centred(output, std::min(width, output.width), std::min(height, output.height));
}

}  // namespace

PixelRun covering(PixelRun run, int from, int to) {
    const int run_first = std::clamp(run.first, 0, from);
    // Held at or above the start, so a reversed run becomes empty. A `from` of 0 also ends as
    // empty, before the divisions by it.
    const int run_end = std::clamp(run.end, run_first, from);
    if (run_end == run_first) {
        return {};
    }
    // In units of which a pixel of the first line is `to` and one of the second `from`, both
    // lines are `from` * `to` long and every edge falls on a whole unit.
    const auto first = static_cast<long long>(run_first) * to / from;
    // The start is rounded down and the end up, so that partly overlapped pixels count. Pixel 1 of
    // 640 on a line of 800 spans 1.25 to 2.5 and gives the run from 1 to 3.
    const auto end = (static_cast<long long>(run_end) * to + from - 1) / from;
    return {static_cast<int>(first), static_cast<int>(end)};
}

int whole_factor_fitting(Size area) {
    return std::max(1, std::min(area.width / kScreenWidth, area.height / kScreenHeight));
}

PictureLayout::PictureLayout(Size window, Size output, ScaleMode mode)
    : window_(window), output_(output) {
    // 0 when the screen does not fit at its own size; even ScaleMode::Whole then falls back to the
    // fitted picture.
    const int factor = std::min(output.width / kScreenWidth, output.height / kScreenHeight);
    if (mode == ScaleMode::Whole && factor >= 1) {
        picture_ = centred(output, kScreenWidth * factor, kScreenHeight * factor);
    } else {
        picture_ = fitting_rect(output);
    }
}

bool PictureLayout::whole_scale() const {
    // Holds in ScaleMode::Fit as well when the fitted size comes out whole, as in an output of
    // 1280 x 960.
    return picture_.width % kScreenWidth == 0 && picture_.height % kScreenHeight == 0 &&
           picture_.width / kScreenWidth == picture_.height / kScreenHeight;
}

int PictureLayout::sharp_factor() const {
    // Rounding to pixels can make the two scales differ slightly; the larger one keeps the sharp
    // picture from being smaller than the shown one. A scale of 1.25 gives 2.
    const double scale = std::max(static_cast<double>(picture_.width) / kScreenWidth,
                                  static_cast<double>(picture_.height) / kScreenHeight);
    return std::max(1, static_cast<int>(std::ceil(scale)));
}

std::vector<Rect> PictureLayout::bars() const {
    const int right = picture_.x + picture_.width;
    const int bottom = picture_.y + picture_.height;
    // The top and bottom bars take the full width and the side bars only the picture's height, so
    // that none overlap.
    const Rect candidates[] = {
        {0, 0, output_.width, picture_.y},
        {0, bottom, output_.width, output_.height - bottom},
        {0, picture_.y, picture_.x, picture_.height},
        {right, picture_.y, output_.width - right, picture_.height},
    };
    std::vector<Rect> bars;
    for (const Rect& bar : candidates) {
        if (bar.width > 0 && bar.height > 0) {
            bars.push_back(bar);
        }
    }
    return bars;
}

Rect PictureLayout::output_area(Rect screen_area) const {
    // Each axis is clipped to the screen on its own.
    const PixelRun columns =
        covering({screen_area.x, screen_area.x + screen_area.width}, kScreenWidth, picture_.width);
    const PixelRun rows = covering({screen_area.y, screen_area.y + screen_area.height},
                                   kScreenHeight, picture_.height);
    return {picture_.x + columns.first, picture_.y + rows.first, columns.end - columns.first,
            rows.end - rows.first};
}

std::array<double, 2> PictureLayout::output_point(double window_x, double window_y) const {
    return {window_x * output_.width / window_.width, window_y * output_.height / window_.height};
}

platform::PointerPosition PictureLayout::screen_point(double window_x, double window_y) const {
    // Guards the divisions below, by the window's size in output_point and by the picture's here.
    if (window_.width <= 0 || window_.height <= 0 || picture_.width <= 0 || picture_.height <= 0) {
        return {};
    }
    const auto [x, y] = output_point(window_x, window_y);
    const auto column =
        static_cast<int>(std::floor((x - picture_.x) * kScreenWidth / picture_.width));
    const auto row =
        static_cast<int>(std::floor((y - picture_.y) * kScreenHeight / picture_.height));
    // A point on a bar gives the nearest edge pixel. With the picture 800 wide at x = 100, an
    // output x of 500 is column 320, and 50 comes out as -40 and becomes 0.
    return {std::clamp(column, 0, kScreenWidth - 1), std::clamp(row, 0, kScreenHeight - 1)};
}

std::array<double, 2> PictureLayout::window_point(platform::PointerPosition pixel) const {
    if (output_.width <= 0 || output_.height <= 0) {
        return {};
    }
    // Half a pixel is added to aim at the middle, away from the edges where rounding could tip
    // screen_point into a neighbour.
    const double x = picture_.x + (pixel.x + 0.5) * picture_.width / kScreenWidth;
    const double y = picture_.y + (pixel.y + 0.5) * picture_.height / kScreenHeight;
    return {x * window_.width / output_.width, y * window_.height / output_.height};
}

bool PictureLayout::on_picture(double window_x, double window_y) const {
    if (window_.width <= 0 || window_.height <= 0) {
        return false;
    }
    const auto [x, y] = output_point(window_x, window_y);
    // The right and bottom edges are excluded, since the bars begin there.
    return x >= picture_.x && x < picture_.x + picture_.width && y >= picture_.y &&
           y < picture_.y + picture_.height;
}

}  // namespace plim::picture
