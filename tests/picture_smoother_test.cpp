// The screen smoothed to any size: fine patterns averaged, plain colours and edges kept, whole
// factors as sharp as nearest neighbour; and parts smoothed again after changes equal to the
// whole picture smoothed afresh, at sizes larger and smaller than the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "hosts/picture/picture_layout.h"
#include "hosts/picture/picture_smoother.h"

namespace plim::picture {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

std::vector<std::uint32_t> smoothed(const platform::Framebuffer& screen,
                                    const platform::Palette& palette, Size size) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width) * size.height);
    PictureSmoother(size).smooth(screen, palette, {0, 0, size.width, size.height}, out);
    return out;
}

std::uint32_t channel(std::uint32_t pixel, int shift) {
    return pixel >> shift & 0xFF;
}

std::uint32_t pixel_of(const platform::Palette& palette, std::uint8_t number) {
    const platform::Rgb8 rgb = platform::to_rgb8(palette[number]);
    return rgb_pixel(rgb.red, rgb.green, rgb.blue);
}

TEST(PictureSmoother, AFineCheckerboardBecomesAnEvenGreyAtAnySmallerSize) {
    platform::Framebuffer screen{};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            screen[static_cast<std::size_t>(y * kScreenWidth + x)] = (x + y) % 2 ? 15 : 0;
        }
    }
    platform::Palette palette{};
    palette[15] = {63, 63, 63};
    // Dropping pixels would leave black and white; sampling between them, stripes of greys.
    for (const Size size :
         {Size{320, 240}, Size{400, 300}, Size{213, 160}, Size{160, 479}, Size{1, 1}}) {
        const std::vector<std::uint32_t> out = smoothed(screen, palette, size);
        const auto [darkest, lightest] = std::minmax_element(out.begin(), out.end());
        const bool even = size.width * 2 <= kScreenWidth && size.height * 2 <= kScreenHeight;
        // Where every target pixel covers two screen pixels or more a side, at most 1/16 off
        // the mean; otherwise a quarter of the way at most.
        const std::uint32_t spread = even ? 32 : 128;
        EXPECT_GE(channel(*darkest, 8), 128 - spread / 2) << size.width << " x " << size.height;
        EXPECT_LE(channel(*lightest, 8), 127 + spread / 2) << size.width << " x " << size.height;
        EXPECT_EQ(channel(*darkest, 16), channel(*darkest, 0)) << "grey, not a colour";
    }
}

TEST(PictureSmoother, APlainScreenKeepsItsColourAndAnEdgeStaysWhereItWas) {
    platform::Framebuffer screen{};
    platform::Palette palette{};
    palette[4] = {42, 0, 0};
    palette[9] = {21, 21, 63};
    for (std::size_t i = 0; i < screen.size(); ++i) {
        screen[i] = (i % kScreenWidth) < 320 ? 4 : 9;
    }
    // The edge falls between two pixels of the picture at each of these sizes.
    for (const Size size : {Size{160, 120}, Size{1000, 750}, Size{1440, 1080}}) {
        const std::vector<std::uint32_t> out = smoothed(screen, palette, size);
        const auto row = static_cast<std::size_t>(size.height - 1) * size.width;
        const auto half = static_cast<std::size_t>(size.width / 2);
        EXPECT_EQ(out[0], pixel_of(palette, 4)) << size.width;
        EXPECT_EQ(out[row + half - 1], pixel_of(palette, 4)) << size.width;
        EXPECT_EQ(out[half], pixel_of(palette, 9)) << size.width;
        EXPECT_EQ(out.back(), pixel_of(palette, 9)) << size.width;
    }
}

TEST(PictureSmoother, AtAWholeFactorEachPixelIsItsScreenPixel) {
    std::mt19937 random(3);
    platform::Framebuffer screen{};
    for (std::uint8_t& number : screen) {
        number = static_cast<std::uint8_t>(random() & 0x0F);
    }
    platform::Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(63 - i * 3),
                      static_cast<std::uint8_t>(i * i % 64)};
    }
    for (const int factor : {1, 2, 3}) {
        const Size size{kScreenWidth * factor, kScreenHeight * factor};
        const std::vector<std::uint32_t> out = smoothed(screen, palette, size);
        int wrong = 0;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const std::uint8_t number =
                    screen[static_cast<std::size_t>(y / factor) * kScreenWidth +
                           static_cast<std::size_t>(x / factor)];
                wrong +=
                    out[static_cast<std::size_t>(y) * size.width + x] == pixel_of(palette, number)
                        ? 0
                        : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << "factor " << factor;
    }
}

// Random changes of the screen, each followed by the picture's pixels that PictureLayout gives
// for it smoothed again alone, at picture sizes larger and smaller than the screen, of 4:3 and
// of odd sizes; the areas at the screen's edges and corners among them. After every change the
// picture equals the whole picture smoothed afresh, bit for bit.
TEST(PictureSmoother, PartsSmoothedAgainAfterChangesEqualTheWholePicture) {
    const Size sizes[] = {{1440, 1080}, {1024, 768}, {853, 640}, {1001, 751}, {641, 481},
                          {639, 479},   {213, 160},  {1, 1},     {1877, 1408}};
    const Rect edges[] = {{0, 0, 1, 1},       {639, 0, 1, 1},    {0, 479, 1, 1},
                          {639, 479, 1, 1},   {0, 0, 640, 1},    {0, 479, 640, 1},
                          {0, 0, 1, 480},     {639, 0, 1, 480},  {0, 0, 640, 480},
                          {317, 233, 16, 16}, {630, 200, 10, 3}, {5, 470, 40, 10}};
    std::mt19937 random(11);
    platform::Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<std::uint8_t>(random() % 64),
                      static_cast<std::uint8_t>(random() % 64),
                      static_cast<std::uint8_t>(random() % 64)};
    }
    for (const Size size : sizes) {
        const PictureLayout layout(size, size, ScaleMode::Fit);
        ASSERT_EQ(layout.picture(), (Rect{0, 0, size.width, size.height}));
        platform::Framebuffer screen{};
        for (std::uint8_t& number : screen) {
            number = static_cast<std::uint8_t>(random() & 0x0F);
        }
        const PictureSmoother smoother(size);
        std::vector<std::uint32_t> kept = smoothed(screen, palette, size);
        std::vector<std::uint32_t> part;
        for (int round = 0; round < 40; ++round) {
            Rect area{};
            if (round < static_cast<int>(std::size(edges))) {
                area = edges[round];
            } else {
                area.x = static_cast<int>(random() % kScreenWidth);
                area.y = static_cast<int>(random() % kScreenHeight);
                area.width = 1 + static_cast<int>(random() % std::min(64, kScreenWidth - area.x));
                area.height = 1 + static_cast<int>(random() % std::min(64, kScreenHeight - area.y));
            }
            for (int y = area.y; y < area.y + area.height; ++y) {
                for (int x = area.x; x < area.x + area.width; ++x) {
                    screen[static_cast<std::size_t>(y) * kScreenWidth + x] =
                        static_cast<std::uint8_t>(random() & 0x0F);
                }
            }
            const Rect out = layout.output_area(area);
            part.resize(static_cast<std::size_t>(out.width) * out.height);
            smoother.smooth(screen, palette, out, part);
            for (int y = 0; y < out.height; ++y) {
                std::copy_n(
                    part.begin() + static_cast<std::ptrdiff_t>(y) * out.width, out.width,
                    kept.begin() + static_cast<std::ptrdiff_t>(out.y + y) * size.width + out.x);
            }
            const std::vector<std::uint32_t> whole = smoothed(screen, palette, size);
            const auto differing = std::inner_product(
                kept.begin(), kept.end(), whole.begin(), std::size_t{0}, std::plus<>(),
                [](std::uint32_t a, std::uint32_t b) { return a == b ? 0 : 1; });
            ASSERT_EQ(differing, 0U)
                << size.width << " x " << size.height << ", round " << round << ": " << area.x
                << "," << area.y << " " << area.width << " x " << area.height;
        }
    }
}

}  // namespace
}  // namespace plim::picture
