// Where the screen lies in the window and which screen pixel is under a point of the window: at
// scale 1 and 2, with black bars, on a high-density display, fitted, and in a window too small.

#include <gtest/gtest.h>

#include "hosts/sdl/picture_layout.h"

namespace plim::sdl {
namespace {

struct LayoutCase {
    const char* name;
    Size window;  // in the window's units
    Size output;  // in pixels
    ScaleMode mode;
    Rect picture;
};

class PictureLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PictureLayoutTest, PlacesThePictureCentred) {
    const auto& c = GetParam();
    EXPECT_EQ(PictureLayout(c.window, c.output, c.mode).picture(), c.picture);
}

TEST_P(PictureLayoutTest, MapsThePictureCornersToTheScreenCorners) {
    const auto& c = GetParam();
    const PictureLayout layout(c.window, c.output, c.mode);
    // Window units just inside the first and the last output pixel of the picture.
    const double to_window_x = static_cast<double>(c.window.width) / c.output.width;
    const double to_window_y = static_cast<double>(c.window.height) / c.output.height;
    const double left = (c.picture.x + 0.25) * to_window_x;
    const double top = (c.picture.y + 0.25) * to_window_y;
    const double right = (c.picture.x + c.picture.width - 0.25) * to_window_x;
    const double bottom = (c.picture.y + c.picture.height - 0.25) * to_window_y;
    EXPECT_EQ(layout.screen_point(left, top), (platform::PointerPosition{0, 0}));
    EXPECT_EQ(layout.screen_point(right, bottom), (platform::PointerPosition{639, 479}));
    EXPECT_TRUE(layout.over_picture(left, top));
    EXPECT_TRUE(layout.over_picture(right, bottom));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PictureLayoutTest,
    ::testing::Values(
        LayoutCase{"scale1", {640, 480}, {640, 480}, ScaleMode::Whole, {0, 0, 640, 480}},
        LayoutCase{"scale2", {1280, 960}, {1280, 960}, ScaleMode::Whole, {0, 0, 1280, 960}},
        LayoutCase{"bars", {1000, 800}, {1000, 800}, ScaleMode::Whole, {180, 160, 640, 480}},
        LayoutCase{"scale2bars", {1400, 1000}, {1400, 1000}, ScaleMode::Whole, {60, 20, 1280, 960}},
        LayoutCase{"highDensity", {640, 480}, {1280, 960}, ScaleMode::Whole, {0, 0, 1280, 960}},
        LayoutCase{"fit", {1000, 600}, {1000, 600}, ScaleMode::Fit, {100, 0, 800, 600}},
        LayoutCase{"fitTall", {800, 900}, {800, 900}, ScaleMode::Fit, {0, 150, 800, 600}},
        LayoutCase{"tooSmall", {320, 300}, {320, 300}, ScaleMode::Whole, {0, 30, 320, 240}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureLayout, MapsWindowPointsToScreenPixels) {
    struct Case {
        const char* name;
        PictureLayout layout;
        double x;
        double y;
        platform::PointerPosition screen;
        bool over_picture;
    };
    const PictureLayout scale1({640, 480}, {640, 480}, ScaleMode::Whole);
    const PictureLayout scale2({1280, 960}, {1280, 960}, ScaleMode::Whole);
    const PictureLayout bars({1000, 800}, {1000, 800}, ScaleMode::Whole);
    const PictureLayout high_density({640, 480}, {1280, 960}, ScaleMode::Whole);
    const PictureLayout fit({1000, 600}, {1000, 600}, ScaleMode::Fit);
    const Case cases[] = {
        {"scale 1", scale1, 320.5, 240.5, {320, 240}, true},
        {"scale 2, both pixels of a block", scale2, 641.0, 481.0, {320, 240}, true},
        {"scale 2, the block's other pixel", scale2, 641.9, 481.9, {320, 240}, true},
        {"inside the bars", bars, 180.5 + 100, 160.5 + 50, {100, 50}, true},
        {"left bar, clamped", bars, 10.5, 400.5, {0, 240}, false},
        {"bottom right bar, clamped", bars, 999.5, 799.5, {639, 479}, false},
        {"high density: points are two pixels", high_density, 100.25, 50.25, {100, 50}, true},
        {"fit: 1.25 pixels a screen pixel",
         fit,
         100 + 1.25 * 400 + 0.6,
         1.25 * 300 + 0.6,
         {400, 300},
         true},
        {"fit: the bar", fit, 50.5, 300.5, {0, 240}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.layout.screen_point(c.x, c.y), c.screen) << c.name;
        EXPECT_EQ(c.layout.over_picture(c.x, c.y), c.over_picture) << c.name;
    }
}

TEST(PictureLayout, SharpensFittedPicturesFromTheNextWholeFactor) {
    EXPECT_EQ(PictureLayout({1000, 600}, {1000, 600}, ScaleMode::Fit).sharp_factor(), 2);
    EXPECT_FALSE(PictureLayout({1000, 600}, {1000, 600}, ScaleMode::Fit).whole_scale());
    EXPECT_TRUE(PictureLayout({1280, 960}, {1280, 960}, ScaleMode::Fit).whole_scale());
    EXPECT_TRUE(PictureLayout({1000, 800}, {1000, 800}, ScaleMode::Whole).whole_scale());
}

TEST(WholeFactorFitting, IsTheLargestThatFitsAndAtLeastOne) {
    struct Case {
        Size area;
        int factor;
    };
    const Case cases[] = {{{1920, 1040}, 2}, {{1280, 960}, 2},  {{1279, 960}, 1}, {{1024, 768}, 1},
                          {{2560, 1400}, 2}, {{3840, 2120}, 4}, {{600, 400}, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(whole_factor_fitting(c.area), c.factor) << c.area.width << " x " << c.area.height;
    }
}

}  // namespace
}  // namespace plim::sdl
