/*
 * Maps logical points to pixels by subtracting the window's origin, scaling, rounding and then
 * limiting the result to a range far wider than the screen.
 */
#include "services/coordinate_window.h"

#include "platform/vga.h"
#include "services/numbers.h"

namespace plim::services {
namespace {

// Far enough off the screen that every drawing clips it away, near enough for exact arithmetic.
constexpr std::int64_t kFarAway = std::int64_t{1} << 30;

std::int64_t to_pixel_coordinate(Extended value) {
    const std::int64_t rounded = round_to_integer(value);
    return rounded < -kFarAway ? -kFarAway : (rounded > kFarAway ? kFarAway : rounded);
}

}  // namespace

// The points must differ in both x and y, as the differences are divisors. With x from 0 to 213
// the scale is 639 / 213 = 3, so x = 100 lands on pixel 300 and 213 on 639, the last column.
CoordinateWindow::CoordinateWindow(Point first, Point second)
    : origin_(first),
      scale_x_((platform::kScreenWidth - 1) / (second.x - first.x)),
      scale_y_((platform::kScreenHeight - 1) / (second.y - first.y)) {}

PixelPoint CoordinateWindow::to_pixel(Point logical) const {
    const Extended x = (Extended{logical.x} - origin_.x) * scale_x_;
    const Extended y = (Extended{logical.y} - origin_.y) * scale_y_;
    return {to_pixel_coordinate(x), to_pixel_coordinate(y)};
}

Extended CoordinateWindow::scale_length_x(double length) const {
    return Extended{length} * scale_x_;
}

}  // namespace plim::services
