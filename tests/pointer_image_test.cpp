// The pointer as a picture of its own: over any screen, its opaque pixels are what the composed
// pointer shows there, and its clear ones show the screen; a shape that inverts has none.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace plim::picture
