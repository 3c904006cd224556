/*
 * Enlarges a part of the screen straight into the caller's pixel memory. scale_area turns away
 * empty requests and picks the scale_rows instance for the pixel size, which builds each enlarged
 * row once and then copies it downwards. The area must lie within the screen, and the target needs
 * room for the area times the factor in both directions.
 */
#include "hosts/picture/picture_scaler.h"

#include <bit>
#include <cstring>

namespace plim::picture {
namespace {

template <int kBytes>
void scale_rows(const platform::Framebuffer& screen, const Texels& texels, Rect area, int factor,
                PixelTarget target) {
    // A value's low bytes, where the machine keeps them.
    constexpr int kSkipped = std::endian::native == std::endian::big ? 4 - kBytes : 0;
    // Only the pixels' own bytes are copied; whatever the pitch adds at the end of a row stays
    // untouched.
    const auto row_bytes = static_cast<std::size_t>(area.width) * factor * kBytes;
    for (int y = 0; y < area.height; ++y) {
        const std::uint8_t* source = screen.data() +
                                     static_cast<std::size_t>(area.y + y) * platform::kScreenWidth +
                                     static_cast<std::size_t>(area.x);
        std::uint8_t* first_row =
            target.first + static_cast<std::ptrdiff_t>(y) * factor * target.pitch;
        std::uint8_t* out = first_row;
        for (int x = 0; x < area.width; ++x) {
            const std::uint32_t texel = texels[source[x] & 0x0F];
            // With three-byte pixels on a big-endian machine this starts at the second byte, past
            // the value's unused high byte.
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&texel) + kSkipped;
            for (int repeat = 0; repeat < factor; ++repeat) {
                std::memcpy(out, bytes, kBytes);
                out += kBytes;
            }
        }
        // Starts at 1 because the first row is already there: a factor of 3 makes two copies.
        for (int repeat = 1; repeat < factor; ++repeat) {
            std::memcpy(first_row + static_cast<std::ptrdiff_t>(repeat) * target.pitch, first_row,
                        row_bytes);
        }
    }
}

}  // namespace

void scale_area(const platform::Framebuffer& screen, const Texels& texels, Rect area, int factor,
                PixelTarget target) {
    if (area.width <= 0 || area.height <= 0 || factor < 1) {
        return;
    }
    switch (target.bytes_per_pixel) {
        case 1:
            scale_rows<1>(screen, texels, area, factor, target);
            break;
        case 2:
            scale_rows<2>(screen, texels, area, factor, target);
            break;
        case 3:
            scale_rows<3>(screen, texels, area, factor, target);
            break;
        case 4:
            scale_rows<4>(screen, texels, area, factor, target);
            break;
        // Other pixel sizes write nothing.
        default:
            break;
    }
}

}  // namespace plim::picture
