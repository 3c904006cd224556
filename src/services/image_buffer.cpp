#include "services/image_buffer.h"

namespace plim::services {

std::uint8_t ImageBuffer::byte(std::size_t index) const {
    const auto word = static_cast<std::uint16_t>(words_[index / 2]);
    return static_cast<std::uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
}

void ImageBuffer::set_byte(std::size_t index, std::uint8_t value) {
    auto word = static_cast<std::uint16_t>(words_[index / 2]);
    word = index % 2 == 0 ? static_cast<std::uint16_t>((word & 0xFF00) | value)
                          : static_cast<std::uint16_t>((word & 0x00FF) | (value << 8));
    words_[index / 2] = static_cast<std::int16_t>(word);
}

std::size_t ImageBuffer::plane_offset(int y, int plane) const {
    const std::size_t bytes_per_plane_row = (static_cast<std::size_t>(width()) + 7) / 8;
    return 4 + (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(plane)) * bytes_per_plane_row;
}

std::uint8_t ImageBuffer::pixel(int x, int y) const {
    std::uint8_t colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
        const std::uint8_t bits = byte(plane_offset(y, plane) + static_cast<std::size_t>(x / 8));
        if ((bits >> (7 - x % 8)) & 1) {
            colour = static_cast<std::uint8_t>(colour | (1 << plane));
        }
    }
    return colour;
}

}  // namespace plim::services
