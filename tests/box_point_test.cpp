// The page's pointer: a point of the picture's box, in CSS pixels at some device pixel ratio,
// and the screen pixel under it.

#include <gtest/gtest.h>

#include <vector>

#include "hosts/web/box_point.h"

namespace plim::web {
namespace {

TEST(BoxPoint, FindsTheScreenPixelUnderItAtAnyDevicePixelRatio) {
    struct Case {
        BoxPoint point;
        platform::PointerPosition pixel;
        bool on_picture;
    };
    // The boxes as the page lays them out: a whole number of device pixels, so in CSS pixels a
    // fraction where the ratio is one.
    constexpr double kThird = 1280.0 / 1.5;
    const std::vector<Case> cases = {
        {{0.5, 0.5, 640, 480, 1}, {0, 0}, true},
        {{639.9, 479.9, 640, 480, 1}, {639, 479}, true},
        // The middle of pixel (319, 100), a box of 1280 x 960 device pixels at 1.5.
        {{319.5 * kThird / 640, 100.5 * kThird / 640, kThird, 640, 1.5}, {319, 100}, true},
        {{kThird - 0.01, 639.99, kThird, 640, 1.5}, {639, 479}, true},
        // 960 x 720 device pixels at 2: a CSS pixel is 4/3 of a screen pixel.
        {{1, 1, 480, 360, 2}, {1, 1}, true},
        {{240, 180, 480, 360, 2}, {320, 240}, true},
        {{100.5, 50.5, 640, 480, 1.25}, {100, 50}, true},
        // Off the box, as on the strip beside it: held to the screen's edge.
        {{-5, -5, 640, 480, 1}, {0, 0}, false},
        {{483, 100, 480, 360, 2}, {639, 133}, false},
        {{20, 700, kThird, 640, 1.5}, {15, 479}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "point " << c.point.x << ", " << c.point.y << " of " << c.point.width
                     << " x " << c.point.height << " at " << c.point.ratio);
        EXPECT_EQ(screen_pixel(c.point), c.pixel);
        EXPECT_EQ(on_picture(c.point), c.on_picture);
    }
}

}  // namespace
}  // namespace plim::web
