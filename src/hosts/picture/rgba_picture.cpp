/*
 * Keeps a full-screen picture of four-byte pixels and rewrites only the area it is given. Pixels
 * outside that area keep the colours of the palette they were written with, so a new palette needs
 * an update of the whole screen.
 */
#include "hosts/picture/rgba_picture.h"

#include <array>
#include <cstring>

namespace plim::picture {
namespace {

constexpr std::size_t kBytesPerPixel = 4;

}  // namespace

// The bytes start at zero, so a pixel is transparent until an update first covers it.
RgbaPicture::RgbaPicture()
    : bytes_(std::size_t{platform::kScreenWidth} * platform::kScreenHeight * kBytesPerPixel) {}

void RgbaPicture::update(const platform::Framebuffer& picture, const platform::Palette& palette,
                         Rect area) {
    std::array<std::array<std::uint8_t, kBytesPerPixel>, platform::kColours> colours{};
    for (int i = 0; i < platform::kColours; ++i) {
        const platform::Rgb8 rgb = platform::to_rgb8(palette[static_cast<std::size_t>(i)]);
        colours[static_cast<std::size_t>(i)] = {rgb.red, rgb.green, rgb.blue, 0xFF};
    }
    // The area is not clipped here and must lie within the screen; an empty one writes nothing.
    for (int y = area.y; y < area.y + area.height; ++y) {
        const auto row = static_cast<std::size_t>(y) * platform::kScreenWidth;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::size_t pixel = row + static_cast<std::size_t>(x);
            std::memcpy(&bytes_[pixel * kBytesPerPixel], colours[picture[pixel] & 0x0F].data(),
                        kBytesPerPixel);
        }
    }
}

}  // namespace plim::picture
