// Where the screen lies in the window and which screen pixel is under a point of the window: at
// scale 1 and 2, with black bars, on a high-density display, fitted, and in a window too small;
// the bars around the picture, and which output pixels show an area of the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/picture/picture_layout.h"

namespace plim::picture {
namespace {

// One window geometry and the picture expected in it. The parameterised tests below each run on
// the whole set of cases, so a new case must hold for placing, mapping, bars and output areas
// alike.
struct LayoutCase {
    const char* name;
    Size window;  // in the window's units
    Size output;  // in pixels
    ScaleMode mode;
    // In output pixels, not window units: the high-density case has a window of 640 by 480 units
    // and a picture of 1280 by 960.
    Rect picture;
};

// GoogleTest finds this by its name and argument type, so it must stay in the type's namespace.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class PictureLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PictureLayoutTest, PlacesThePictureCentred) {
    const auto& c = GetParam();
    // What the picture leaves over is split evenly. With 1000 by 800 pixels and factor 1, 360 and
    // 320 remain, so the picture starts at 180, 160.
    EXPECT_EQ(PictureLayout(c.window, c.output, c.mode).picture(), c.picture);
}

TEST_P(PictureLayoutTest, MapsThePictureCornersToTheScreenCorners) {
    const auto& c = GetParam();
    const PictureLayout layout(c.window, c.output, c.mode);
    // Window units just inside the first and the last output pixel of the picture.
    const double to_window_x = static_cast<double>(c.window.width) / c.output.width;
    const double to_window_y = static_cast<double>(c.window.height) / c.output.height;
    // A quarter of a pixel, not a half, because of the case smaller than the screen: there one
    // output pixel spans two screen pixels, and its centre would already fall on screen pixel 1
    // instead of 0.
    const double left = (c.picture.x + 0.25) * to_window_x;
    const double top = (c.picture.y + 0.25) * to_window_y;
    const double right = (c.picture.x + c.picture.width - 0.25) * to_window_x;
    const double bottom = (c.picture.y + c.picture.height - 0.25) * to_window_y;
    EXPECT_EQ(layout.screen_point(left, top), (platform::PointerPosition{0, 0}));
    EXPECT_EQ(layout.screen_point(right, bottom), (platform::PointerPosition{639, 479}));
}

// Each output pixel lies in the picture or in exactly one bar.
TEST_P(PictureLayoutTest, BarsCoverTheOutputOutsideThePicture) {
    const auto& c = GetParam();
    const PictureLayout layout(c.window, c.output, c.mode);
    // The picture joins the bars so that together they must tile the output: a count of 0 at a
    // pixel is a gap and 2 is an overlap, and both are misses.
    std::vector<Rect> parts = layout.bars();
    parts.push_back(layout.picture());
    const auto inside = [](const Rect& r, int x, int y) {
        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    };
    // Misses are summed and checked once, since the full-screen case alone has over two million
    // pixels.
    int misses = 0;
    for (int y = 0; y < c.output.height; ++y) {
        for (int x = 0; x < c.output.width; ++x) {
            const auto covering = std::count_if(parts.begin(), parts.end(),
                                                [&](const Rect& r) { return inside(r, x, y); });
            misses += covering == 1 ? 0 : 1;
        }
    }
    EXPECT_EQ(misses, 0);
}

// Every output pixel whose centre shows a pixel of an area lies in the area's output area, which
// stays in the picture and is at most a pixel larger on each side: the smoothed pixels that
// take a part of the area's edge pixels. At a whole factor it is the area's pixels enlarged.
TEST_P(PictureLayoutTest, OutputAreasHoldEveryPixelThatShowsTheArea) {
    const auto& c = GetParam();
    const PictureLayout layout(c.window, c.output, c.mode);
    const Rect picture = layout.picture();
    // The whole screen, its first and last pixel, a block in the middle, and a strip that ends at
    // the right edge (3 + 637 = 640).
    const Rect areas[] = {
        {0, 0, 640, 480}, {0, 0, 1, 1}, {639, 479, 1, 1}, {100, 37, 16, 16}, {3, 200, 637, 5}};
    const double to_window_x = static_cast<double>(c.window.width) / c.output.width;
    const double to_window_y = static_cast<double>(c.window.height) / c.output.height;
    for (const Rect& area : areas) {
        const Rect out = layout.output_area(area);
        EXPECT_GE(out.x, picture.x);
        EXPECT_GE(out.y, picture.y);
        EXPECT_LE(out.x + out.width, picture.x + picture.width);
        EXPECT_LE(out.y + out.height, picture.y + picture.height);
        int outside = 0;
        // Starts inverted, at the picture's far corner with right and bottom at 0, so that the
        // first pixel found sets all four bounds.
        Rect showing{picture.x + picture.width, picture.y + picture.height, 0, 0};
        int right = 0;
        int bottom = 0;
        for (int y = picture.y; y < picture.y + picture.height; ++y) {
            for (int x = picture.x; x < picture.x + picture.width; ++x) {
                // Half a pixel is added to ask at the centre of the output pixel, then the point
                // is converted to window units, which the layout expects.
                const auto p =
                    layout.screen_point((x + 0.5) * to_window_x, (y + 0.5) * to_window_y);
                if (p.x < area.x || p.x >= area.x + area.width || p.y < area.y ||
                    p.y >= area.y + area.height) {
                    continue;
                }
                showing.x = std::min(showing.x, x);
                showing.y = std::min(showing.y, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
                const bool in_out =
                    x >= out.x && x < out.x + out.width && y >= out.y && y < out.y + out.height;
                outside += in_out ? 0 : 1;
            }
        }
        const std::string name = std::to_string(area.x) + "," + std::to_string(area.y) + " " +
                                 std::to_string(area.width) + "x" + std::to_string(area.height);
        EXPECT_EQ(outside, 0) << name;
        // At half size the centres fall on odd screen pixels, so the area of pixel 0, 0 is never
        // found and there are no bounds to compare.
        if (right == 0) {
            continue;  // smaller than the screen, no centre falls in it
        }
        // The one pixel of slack is for fractional factors. At 1.25 with the picture starting at
        // 100, an area from column 3 begins at 103.75: the centre of output pixel 103 still shows
        // column 2, but a part of that pixel belongs to the area.
        EXPECT_GE(out.x, showing.x - 1) << name;
        EXPECT_GE(out.y, showing.y - 1) << name;
        EXPECT_LE(out.x + out.width, right + 1) << name;
        EXPECT_LE(out.y + out.height, bottom + 1) << name;
        if (layout.whole_scale()) {
            // With the picture at 60, 20 and factor 2, the area 100, 37 of 16 by 16 must become
            // exactly 260, 94 of 32 by 32, with no slack.
            const int factor = picture.width / 640;
            EXPECT_EQ(out, (Rect{picture.x + area.x * factor, picture.y + area.y * factor,
                                 area.width * factor, area.height * factor}));
        }
    }
}

// A run goes from its first pixel up to, but not including, its end. It is scaled by to / from and
// widened outwards to whole pixels, so partly overlapped pixels count, while an end that falls
// exactly on a pixel border adds none. Results are clipped to the other line, and an empty run
// stays empty.
TEST(Covering, GivesThePixelsOfTheOtherLineThatOverlapTheRun) {
    struct Case {
        PixelRun run;
        int from;
        int to;
        PixelRun covered;
    };
    const Case cases[] = {
        {{0, 640}, 640, 1440, {0, 1440}}, {{1, 2}, 640, 1440, {2, 5}},        // 2.25 to 4.5
        {{4, 8}, 640, 1440, {9, 18}},                                         // 9 to 18 exactly
        {{2, 5}, 1440, 640, {0, 3}},                                          // back: 0.89 to 2.22
        {{9, 18}, 1440, 640, {4, 8}},     {{3, 4}, 640, 320, {1, 2}},         // half a pixel
        {{0, 1}, 640, 1, {0, 1}},         {{-5, 700}, 640, 1440, {0, 1440}},  // clipped
        {{10, 10}, 640, 1440, {}},                                            // nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(covering(c.run, c.from, c.to), c.covered)
            << c.run.first << " to " << c.run.end << " of " << c.from << " on " << c.to;
    }
}

// Fitting takes the smaller of the two ratios: 1000 by 600 allows 1.5625 across but 1.25 down, so
// the picture is 800 by 600 with 100 pixels left on each side. The last case shows that whole
// scaling gives way when even factor 1 does not fit: the picture shrinks to half size. The names
// become parts of test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Windows, PictureLayoutTest,
    ::testing::Values(
        LayoutCase{"scale1", {640, 480}, {640, 480}, ScaleMode::Whole, {0, 0, 640, 480}},
        LayoutCase{"scale2", {1280, 960}, {1280, 960}, ScaleMode::Whole, {0, 0, 1280, 960}},
        LayoutCase{"bars", {1000, 800}, {1000, 800}, ScaleMode::Whole, {180, 160, 640, 480}},
        LayoutCase{"scale2bars", {1400, 1000}, {1400, 1000}, ScaleMode::Whole, {60, 20, 1280, 960}},
        LayoutCase{"highDensity", {640, 480}, {1280, 960}, ScaleMode::Whole, {0, 0, 1280, 960}},
        LayoutCase{"fit", {1000, 600}, {1000, 600}, ScaleMode::Fit, {100, 0, 800, 600}},
        LayoutCase{"fullScreen", {1920, 1080}, {1920, 1080}, ScaleMode::Fit, {240, 0, 1440, 1080}},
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
    };
    const PictureLayout scale1({640, 480}, {640, 480}, ScaleMode::Whole);
    const PictureLayout scale2({1280, 960}, {1280, 960}, ScaleMode::Whole);
    const PictureLayout bars({1000, 800}, {1000, 800}, ScaleMode::Whole);
    const PictureLayout high_density({640, 480}, {1280, 960}, ScaleMode::Whole);
    const PictureLayout fit({1000, 600}, {1000, 600}, ScaleMode::Fit);
    // Points in a bar are not refused but moved to the nearest screen pixel, each axis on its own:
    // at 10.5, 400.5 the column becomes 0 while the row is still 400.5 - 160, so 240. In the
    // fitted case 600.6 lies 500.6 into the picture, and divided by 1.25 that is 400.48, so column
    // 400.
    const Case cases[] = {
        {"scale 1", scale1, 320.5, 240.5, {320, 240}},
        {"scale 2, both pixels of a block", scale2, 641.0, 481.0, {320, 240}},
        {"scale 2, the block's other pixel", scale2, 641.9, 481.9, {320, 240}},
        {"inside the bars", bars, 180.5 + 100, 160.5 + 50, {100, 50}},
        {"left bar, clamped", bars, 10.5, 400.5, {0, 240}},
        {"bottom right bar, clamped", bars, 999.5, 799.5, {639, 479}},
        {"high density: points are two pixels", high_density, 100.25, 50.25, {100, 50}},
        {"fit: 1.25 pixels a screen pixel",
         fit,
         100 + 1.25 * 400 + 0.6,
         1.25 * 300 + 0.6,
         {400, 300}},
        {"fit: the bar", fit, 50.5, 300.5, {0, 240}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.layout.screen_point(c.x, c.y), c.screen) << c.name;
    }
}

TEST(PictureLayout, TakesEachScreenPixelToTheWindowPointAtItsMiddle) {
    struct Case {
        const char* name;
        PictureLayout layout;
    };
    // In the last case several screen pixels share one window unit, so the round trip succeeds
    // only if the window point keeps its fraction.
    const Case cases[] = {
        {"scale 1", PictureLayout({640, 480}, {640, 480}, ScaleMode::Whole)},
        {"scale 2 with bars", PictureLayout({1400, 1000}, {1400, 1000}, ScaleMode::Whole)},
        {"high density", PictureLayout({700, 500}, {1400, 1000}, ScaleMode::Whole)},
        {"fit", PictureLayout({1000, 600}, {1000, 600}, ScaleMode::Fit)},
        {"smaller than the screen", PictureLayout({300, 200}, {300, 200}, ScaleMode::Fit)},
    };
    for (const auto& c : cases) {
        // The steps thin out the samples but still reach both odd and even rows and columns,
        // including the last column, 639.
        for (int y = 0; y < platform::kScreenHeight; y += 7) {
            for (int x = 0; x < platform::kScreenWidth; x += 3) {
                const auto [window_x, window_y] = c.layout.window_point({x, y});
                // Checked apart from the round trip because the mapping back clamps: a point that
                // slipped into a bar could still return the right edge pixel.
                ASSERT_TRUE(c.layout.on_picture(window_x, window_y)) << c.name << " " << x;
                ASSERT_EQ(c.layout.screen_point(window_x, window_y),
                          (platform::PointerPosition{x, y}))
                    << c.name << " " << x << "," << y;
            }
        }
    }
}

// A factor of 1.25 is rounded up to 2 for sharpening. Whether the scale is whole depends on the
// resulting size, not on the mode: fitting 1280 by 960 gives exactly 2.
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
    // The tighter side decides, rounded down: 1920 / 640 is 3 but 1040 / 480 is 2.17, so 2. One
    // pixel short of 1280 drops the factor to 1, and 600 by 400, which would give 0, is raised to
    // 1.
    const Case cases[] = {{{1920, 1040}, 2}, {{1280, 960}, 2},  {{1279, 960}, 1}, {{1024, 768}, 1},
                          {{2560, 1400}, 2}, {{3840, 2120}, 4}, {{600, 400}, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(whole_factor_fitting(c.area), c.factor) << c.area.width << " x " << c.area.height;
    }
}

}  // namespace
}  // namespace plim::picture
