/*
 * Reads and writes a planar picture held in 16-bit words. byte() and set_byte() address the words
 * as bytes, plane_offset() finds where a row of one plane starts, and row() joins the four planes
 * back into colour numbers.
 */
#include "services/image_buffer.h"

#include <algorithm>
#include <array>

namespace plim::services {
namespace {

// The eight bits of a byte as eight bytes of 0 or 1, the leftmost bit (bit 7) in the lowest.
constexpr std::array<std::uint64_t, 256> kBitsAsBytes = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::size_t bits = 0; bits < table.size(); ++bits) {
        for (std::size_t bit = 0; bit < 8; ++bit) {
            if ((bits >> (7 - bit)) & 1) {
                // Byte 0x80 becomes 1 and byte 0x01 becomes 1 << 56, so shifting right by 8 * i
                // brings pixel i from the left to the bottom.
                table[bits] |= std::uint64_t{1} << (8 * bit);
            }
        }
    }
    return table;
}();

}  // namespace

std::uint8_t ImageBuffer::byte(std::size_t index) const {
    // The word is made unsigned so that the shift brings no sign bits into the high byte.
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
    // The width is read from word 0, so the header must be stored before any offset is asked for.
    // At width 10 a plane row takes 2 bytes, and row 1, plane 2 starts at 4 + (1 * 4 + 2) * 2 =
    // 16.
    const std::size_t bytes_per_plane_row = (static_cast<std::size_t>(width()) + 7) / 8;
    return 4 + (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(plane)) * bytes_per_plane_row;
}

void ImageBuffer::row(int y, std::span<std::uint8_t> colours) const {
    std::array<std::size_t, 4> planes{};
    for (int plane = 0; plane < 4; ++plane) {
        planes[static_cast<std::size_t>(plane)] = plane_offset(y, plane);
    }
    for (std::size_t x = 0; x < colours.size(); x += 8) {
        // Eight pixels at once, a byte each, from one byte of each plane.
        std::uint64_t eight = 0;
        for (std::size_t plane = 0; plane < 4; ++plane) {
            // Each byte holds 0 or 1 and moves up by at most 3, so no bit reaches the next pixel.
            // A pixel set in planes 0 and 2 becomes 1 + 4 = colour 5.
            eight |= kBitsAsBytes[byte(planes[plane] + x / 8)] << plane;
        }
        // The last group may be short: 10 colours take 8 pixels, then 2, and the padding bits are
        // left out.
        const std::size_t count = std::min<std::size_t>(8, colours.size() - x);
        for (std::size_t i = 0; i < count; ++i) {
            colours[x + i] = static_cast<std::uint8_t>(eight >> (8 * i));
        }
    }
}

}  // namespace plim::services
