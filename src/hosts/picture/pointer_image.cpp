#include "hosts/picture/pointer_image.h"

#include <cstring>

namespace plim::picture {

std::optional<PointerImage> pointer_image(const platform::PointerShape& shape,
                                          const platform::Palette& palette) {
    // Where the screen mask clears a pixel, the pointer mask sets it to colour 15 or leaves it 0.
    const platform::Rgb8 black = platform::to_rgb8(palette[0]);
    const platform::Rgb8 white = platform::to_rgb8(palette[0x0F]);
    PointerImage image;
    image.hot_spot_column = shape.hot_spot_column;
    image.hot_spot_row = shape.hot_spot_row;
    for (int row = 0; row < PointerImage::kSide; ++row) {
        const auto screen_row = shape.screen_mask[static_cast<std::size_t>(row)];
        const auto pointer_row = shape.pointer_mask[static_cast<std::size_t>(row)];
        if ((screen_row & pointer_row) != 0) {
            return std::nullopt;
        }
        for (int column = 0; column < PointerImage::kSide; ++column) {
            const int bit = PointerImage::kSide - 1 - column;
            std::uint8_t* pixel =
                &image.rgba[static_cast<std::size_t>(row * PointerImage::kSide + column) * 4];
            if (((screen_row >> bit) & 1) != 0) {
                continue;  // clear
            }
            const platform::Rgb8& colour = ((pointer_row >> bit) & 1) != 0 ? white : black;
            const std::array<std::uint8_t, 4> bytes = {colour.red, colour.green, colour.blue, 0xFF};
            std::memcpy(pixel, bytes.data(), bytes.size());
        }
    }
    return image;
}

}  // namespace plim::picture
