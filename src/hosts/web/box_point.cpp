#include "hosts/web/box_point.h"

#include <cmath>

#include "hosts/picture/picture_layout.h"

namespace plim::web {
namespace {

// The picture fills the box: the box in device pixels is both the window and its output.
picture::PictureLayout box_layout(const BoxPoint& point) {
    const picture::Size pixels{static_cast<int>(std::lround(point.width * point.ratio)),
                               static_cast<int>(std::lround(point.height * point.ratio))};
    return {pixels, pixels, picture::ScaleMode::Fit};
}

}  // namespace

platform::PointerPosition screen_pixel(const BoxPoint& point) {
    return box_layout(point).screen_point(point.x * point.ratio, point.y * point.ratio);
}

bool on_picture(const BoxPoint& point) {
    return box_layout(point).on_picture(point.x * point.ratio, point.y * point.ratio);
}

double device_scale(const BoxPoint& point) {
    return box_layout(point).scale();
}

}  // namespace plim::web
