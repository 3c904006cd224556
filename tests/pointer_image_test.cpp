// The pointer as a picture of its own: over any screen, its opaque pixels are what the composed
// pointer shows there, and its clear ones show the screen; a shape that inverts has none. It is
// the cursor only while it stands where the mouse points over the picture, and at a scale it
// keeps its pixels and its hot spot.

#include <gtest/gtest.h>

#include <cmath>

#include "hosts/picture/pointer_image.h"
#include "platform/frame.h"
#include "services/mouse.h"

namespace plim::picture {
namespace {

using platform::Framebuffer;
using platform::PointerShape;

// A palette whose colours 0 and 15 are not black and white, and differ from every other colour.
platform::Palette odd_palette() {
    platform::Palette palette = platform::kStandardPalette;
    palette[0] = {1, 2, 3};
    palette[0x0F] = {60, 50, 40};
    return palette;
}

void expect_same_as_composed(const PointerShape& shape, const platform::Palette& palette) {
    const std::optional<PointerImage> image = pointer_image(shape, palette);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->hot_spot_column, shape.hot_spot_column);
    EXPECT_EQ(image->hot_spot_row, shape.hot_spot_row);
    // The pointer's top-left at (100, 100), over two screens.
    const platform::PointerPosition at = {100 + shape.hot_spot_column, 100 + shape.hot_spot_row};
    for (const std::uint8_t background : {std::uint8_t{3}, std::uint8_t{12}}) {
        Framebuffer pixels{};
        pixels.fill(background);
        platform::compose_pointer(pixels, shape, at);
        for (int row = 0; row < PointerImage::kSide; ++row) {
            for (int column = 0; column < PointerImage::kSide; ++column) {
                const std::uint8_t* pixel =
                    &image->rgba[static_cast<std::size_t>(row * PointerImage::kSide + column) * 4];
                const std::uint8_t shown =
                    pixels[static_cast<std::size_t>(100 + row) * platform::kScreenWidth +
                           static_cast<std::size_t>(100 + column)];
                SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
                if (pixel[3] == 0) {
                    EXPECT_EQ(shown, background);
                } else {
                    ASSERT_EQ(pixel[3], 0xFF);
                    const platform::Rgb8 colour = platform::to_rgb8(palette[shown]);
                    EXPECT_EQ((std::array{pixel[0], pixel[1], pixel[2]}),
                              (std::array{colour.red, colour.green, colour.blue}));
                }
            }
        }
    }
}

// The driver's arrow, the game's (the run-time's shape 1, its hot spot above the image) and
// every other shape of the run-time that inverts nothing.
TEST(PointerImage, EveryShapeThatInvertsNothingLooksAsComposed) {
    expect_same_as_composed(platform::kDefaultPointer, odd_palette());
    expect_same_as_composed(platform::kDefaultPointer, platform::kStandardPalette);
    expect_same_as_composed(*services::pointer_shape_for(1), odd_palette());
    for (std::int16_t entry = 0;; ++entry) {
        const std::optional<PointerShape> shape = services::pointer_shape_for(entry);
        if (!shape) {
            break;
        }
        if (pointer_image(*shape, odd_palette())) {
            SCOPED_TRACE(testing::Message() << "shape " << entry);
            expect_same_as_composed(*shape, odd_palette());
        }
    }
}

TEST(PointerImage, AShapeThatInvertsTheScreenHasNone) {
    PointerShape shape = platform::kDefaultPointer;
    shape.screen_mask[15] |= 0x0001;
    shape.pointer_mask[15] |= 0x0001;  // bottom-right pixel: the screen's colour inverted
    EXPECT_FALSE(pointer_image(shape, platform::kStandardPalette).has_value());
}

TEST(PointerAsCursor, OnlyThePointerShownWhereTheMousePoints) {
    constexpr platform::PointerPosition kMouse = {200, 100};
    constexpr platform::PointerPosition kElsewhere = {201, 100};
    PointerShape inverting = platform::kDefaultPointer;
    inverting.screen_mask[15] |= 0x0001;
    inverting.pointer_mask[15] |= 0x0001;
    struct Case {
        const char* name;
        hosts::ShownPointer pointer;
        bool machine_visible;
        platform::PointerPosition machine_at;
        std::optional<platform::PointerPosition> mouse;
        PointerShape shape;
        bool as_cursor;
    };
    const Case cases[] = {
        {"the machine's where the mouse is", hosts::machines_pointer(), true, kMouse, kMouse,
         platform::kDefaultPointer, true},
        {"the machine's a pixel away", hosts::machines_pointer(), true, kElsewhere, kMouse,
         platform::kDefaultPointer, false},
        {"the machine's hidden", hosts::machines_pointer(), false, kMouse, kMouse,
         platform::kDefaultPointer, false},
        {"the mouse off the picture", hosts::machines_pointer(), true, kMouse, std::nullopt,
         platform::kDefaultPointer, false},
        {"the player's where the mouse is", hosts::players_pointer(kMouse), false, kElsewhere,
         kMouse, platform::kDefaultPointer, true},
        {"the player's elsewhere", hosts::players_pointer(kElsewhere), true, kMouse, kMouse,
         platform::kDefaultPointer, false},
        {"none", hosts::no_pointer(), true, kMouse, kMouse, platform::kDefaultPointer, false},
        {"a shape that inverts", hosts::machines_pointer(), true, kMouse, kMouse, inverting, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MouseDriver machines;
        if (c.machine_visible) {
            machines.show();
        }
        machines.move_to(c.machine_at);
        machines.set_shape(c.shape);
        const std::optional<PointerImage> cursor =
            pointer_as_cursor(c.pointer, machines, odd_palette(), c.mouse);
        EXPECT_EQ(cursor.has_value(), c.as_cursor);
        if (cursor) {
            EXPECT_EQ(cursor, pointer_image(c.shape, odd_palette()));
        }
    }
}

// The pixel of the scaled square at (x, y): alpha, red, green, blue.
std::array<std::uint32_t, 4> argb_at(const ScaledPointer& scaled, int x, int y) {
    const std::uint32_t pixel = scaled.argb[static_cast<std::size_t>(y * scaled.side + x)];
    return {pixel >> 24, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
}

// The game's arrow, its hot spot a row above its picture: the square grows a row at the top.
TEST(ScaledPointer, AtAWholeScaleEachPixelABlockAndTheHotSpotOnIt) {
    const PointerShape arrow = *services::pointer_shape_for(1);
    ASSERT_LT(arrow.hot_spot_row, 0);
    const PointerImage image = *pointer_image(arrow, odd_palette());
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const ScaledPointer scaled = scaled_pointer(image, scale);
        const int top = -arrow.hot_spot_row;
        ASSERT_EQ(scaled.side, (PointerImage::kSide + top) * scale);
        EXPECT_EQ(scaled.hot_x, arrow.hot_spot_column * scale);
        EXPECT_EQ(scaled.hot_y, 0);
        for (int y = 0; y < scaled.side; ++y) {
            for (int x = 0; x < scaled.side; ++x) {
                const int row = y / scale - top;
                const int column = x / scale;
                std::array<std::uint32_t, 4> expected{};
                if (row >= 0) {
                    const std::uint8_t* pixel =
                        &image.rgba[static_cast<std::size_t>(row * PointerImage::kSide + column) *
                                    4];
                    if (pixel[3] != 0) {
                        expected = {pixel[3], pixel[0], pixel[1], pixel[2]};
                    }
                }
                ASSERT_EQ(argb_at(scaled, x, y), expected) << "at " << x << ", " << y;
            }
        }
    }
}

// Between whole scales each pixel is the mean of what it covers: the pointer's opaque area and
// its colours are kept, its edges partly clear.
TEST(ScaledPointer, AtAnyOtherScaleThePicturesAreaIsKept) {
    const PointerImage image = *pointer_image(platform::kDefaultPointer, odd_palette());
    int opaque = 0;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        opaque += image.rgba[i] != 0 ? 1 : 0;
    }
    for (const double scale : {1.5, 2.25, 0.75}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const ScaledPointer scaled = scaled_pointer(image, scale);
        EXPECT_EQ(scaled.side, std::lround(PointerImage::kSide * scale));
        EXPECT_EQ(scaled.hot_x, std::lround(platform::kDefaultPointer.hot_spot_column * scale));
        double alpha = 0;
        bool partly_clear = false;
        for (int y = 0; y < scaled.side; ++y) {
            for (int x = 0; x < scaled.side; ++x) {
                const std::array<std::uint32_t, 4> pixel = argb_at(scaled, x, y);
                alpha += pixel[0] / 255.0;
                partly_clear |= pixel[0] > 0 && pixel[0] < 255;
                if (pixel[0] == 0) {
                    continue;
                }
                // Black and the odd white mixed: each channel between the two colours.
                const platform::Rgb8 black = platform::to_rgb8(odd_palette()[0]);
                const platform::Rgb8 white = platform::to_rgb8(odd_palette()[0x0F]);
                EXPECT_GE(pixel[1], std::min(black.red, white.red));
                EXPECT_LE(pixel[1], std::max(black.red, white.red));
            }
        }
        const double side_ratio = static_cast<double>(scaled.side) / PointerImage::kSide;
        EXPECT_NEAR(alpha, opaque * side_ratio * side_ratio, 0.01 * opaque * scale * scale);
        EXPECT_TRUE(partly_clear);
    }
}

}  // namespace
}  // namespace plim::picture
