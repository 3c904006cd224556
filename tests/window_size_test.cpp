// How large the window opens for the desktop, and the picture averaged down below 640 x 480.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hosts/picture/picture_shrinker.h"
#include "hosts/sdl/window_size.h"

namespace plim::sdl {
namespace {

using picture::PictureLayout;
using picture::Rect;
using picture::rgb_pixel;
using picture::ScaleMode;
using picture::Size;

TEST(WindowSize, TheFactorAskedForWhileItFitsTheDesktopElseTheLargestThatDoes) {
    struct Case {
        std::optional<int> requested;
        std::optional<Size> usable;
        Size decorations;
        int factor;
        const char* notice;  // nullptr for none
    };
    const Case cases[] = {
        {std::nullopt, Size{1920, 1040}, {}, 2, nullptr},
        {std::nullopt, Size{2560, 1400}, {2, 25}, 2, nullptr},
        {std::nullopt, Size{2560, 1465}, {2, 25}, 3, nullptr},
        {std::nullopt, Size{800, 500}, {}, 1, nullptr},
        {std::nullopt, Size{600, 400}, {}, 1, nullptr},  // smaller than one: still 1
        {std::nullopt, std::nullopt, {}, 1, nullptr},
        {2, Size{1920, 1040}, {}, 2, nullptr},
        {1, Size{600, 400}, {}, 1, nullptr},
        {3, Size{1920, 1040}, {}, 2, "--scale 3 does not fit the desktop (1920 x 1040); using 2"},
        {2,
         Size{1300, 975},
         {2, 25},
         1,
         "--scale 2 does not fit the desktop (1300 x 975); using 1"},
        {2, Size{1280, 960}, {}, 2, nullptr},  // exactly
        {16, Size{3840, 2160}, {}, 4, "--scale 16 does not fit the desktop (3840 x 2160); using 4"},
        {5, std::nullopt, {}, 5, nullptr},  // a desktop of unknown size takes what is asked
    };
    for (const Case& c : cases) {
        const WindowFactor chosen = window_factor(c.requested, c.usable, c.decorations);
        EXPECT_EQ(chosen.factor, c.factor) << c.requested.value_or(0);
        EXPECT_EQ(chosen.notice.value_or(""), c.notice ? c.notice : "") << c.requested.value_or(0);
    }
}

std::uint32_t channel(std::uint32_t pixel, int shift) {
    return pixel >> shift & 0xFF;
}

TEST(PictureShrinker, AFineCheckerboardBecomesAnEvenGreyAtAnySmallerSize) {
    platform::Framebuffer screen{};
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            screen[static_cast<std::size_t>(y * platform::kScreenWidth + x)] = (x + y) % 2 ? 15 : 0;
        }
    }
    platform::Palette palette{};
    palette[15] = {63, 63, 63};
    // Dropping pixels would leave black and white; sampling between them, stripes of greys.
    for (const Size size :
         {Size{320, 240}, Size{400, 300}, Size{213, 160}, Size{160, 479}, Size{1, 1}}) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width) * size.height);
        shrink_screen(screen, palette, size, out);
        const auto [darkest, lightest] = std::minmax_element(out.begin(), out.end());
        const bool even =
            size.width * 2 <= platform::kScreenWidth && size.height * 2 <= platform::kScreenHeight;
        // Where every target pixel covers two screen pixels or more a side, at most 1/16 off
        // the mean; otherwise a quarter of the way at most.
        const std::uint32_t spread = even ? 32 : 128;
        EXPECT_GE(channel(*darkest, 8), 128 - spread / 2) << size.width << " x " << size.height;
        EXPECT_LE(channel(*lightest, 8), 127 + spread / 2) << size.width << " x " << size.height;
        EXPECT_EQ(channel(*darkest, 16), channel(*darkest, 0)) << "grey, not a colour";
    }
}

TEST(PictureShrinker, APlainScreenKeepsItsColourAndAnEdgeStaysWhereItWas) {
    platform::Framebuffer screen{};
    platform::Palette palette{};
    palette[4] = {42, 0, 0};
    palette[9] = {21, 21, 63};
    for (std::size_t i = 0; i < screen.size(); ++i) {
        screen[i] = (i % platform::kScreenWidth) < 320 ? 4 : 9;
    }
    const Size size{160, 120};
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width) * size.height);
    shrink_screen(screen, palette, size, out);
    const auto red = platform::to_rgb8(palette[4]);
    const auto blue = platform::to_rgb8(palette[9]);
    EXPECT_EQ(out[0], rgb_pixel(red.red, red.green, red.blue));
    EXPECT_EQ(out[79], rgb_pixel(red.red, red.green, red.blue));
    EXPECT_EQ(out[80], rgb_pixel(blue.red, blue.green, blue.blue));
    EXPECT_EQ(out.back(), rgb_pixel(blue.red, blue.green, blue.blue));
}

}  // namespace
}  // namespace plim::sdl
