#include "services/image_buffer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/plane_bits.h"

namespace plim::services {
namespace {

// The buffer's words are its bytes low byte first, as they lie in memory; eight colours move
// between a row and a 64-bit word by copying bytes, the leftmost in the lowest byte.
using platform::kPlaneBitsAsBytes;

// The bits of one plane of eight colours as a byte, the leftmost colour in the top bit: the
// multiplication moves bit 0 of byte i to bit 63 - i without any carry, since the products
// of its terms land on distinct bits.
std::uint8_t plane_bits(std::uint64_t eight, int plane) {
    constexpr std::uint64_t kLowBitOfEachByte = 0x0101010101010101;
    constexpr std::uint64_t kGather = 0x8040201008040201;
    return static_cast<std::uint8_t>((((eight >> plane) & kLowBitOfEachByte) * kGather) >> 56);
}

}  // namespace

std::uint8_t ImageBuffer::byte(std::size_t index) const {
    return bytes()[index];
}

void ImageBuffer::set_byte(std::size_t index, std::uint8_t value) {
    bytes()[index] = value;
    colours_.clear();
}

const std::uint8_t* ImageBuffer::bytes() const {
    return reinterpret_cast<const std::uint8_t*>(words_.data());
}

std::uint8_t* ImageBuffer::bytes() {
    return reinterpret_cast<std::uint8_t*>(words_.data());
}

std::size_t ImageBuffer::bytes_per_plane_row() const {
    return (static_cast<std::size_t>(width()) + 7) / 8;
}

std::size_t ImageBuffer::plane_offset(int y, int plane) const {
    return 4 + (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(plane)) *
                   bytes_per_plane_row();
}

void ImageBuffer::row(int y, std::span<std::uint8_t> colours) const {
    const auto width = static_cast<std::size_t>(this->width());
    if (!colours_.empty() && colours.size() <= width) {
        std::memcpy(colours.data(), colours_.data() + static_cast<std::size_t>(y) * width,
                    colours.size());
        return;
    }
    const std::uint8_t* plane_0 = bytes() + plane_offset(y, 0);
    const std::size_t stride = bytes_per_plane_row();
    // Eight pixels at once, a byte each, from one byte of each plane.
    const auto eight_at = [&](std::size_t x) {
        const std::uint8_t* at = plane_0 + x / 8;
        return kPlaneBitsAsBytes[at[0]] | kPlaneBitsAsBytes[at[stride]] << 1 |
               kPlaneBitsAsBytes[at[2 * stride]] << 2 | kPlaneBitsAsBytes[at[3 * stride]] << 3;
    };
    const std::size_t whole = colours.size() / 8 * 8;
    for (std::size_t x = 0; x < whole; x += 8) {
        const std::uint64_t eight = eight_at(x);
        std::memcpy(colours.data() + x, &eight, 8);
    }
    if (whole < colours.size()) {
        const std::uint64_t eight = eight_at(whole);
        std::memcpy(colours.data() + whole, &eight, colours.size() - whole);
    }
}

void ImageBuffer::store_row(int y, std::span<const std::uint8_t> colours) {
    std::copy(colours.begin(), colours.end(),
              colours_.begin() + static_cast<std::ptrdiff_t>(y) * width());
    std::uint8_t* plane_0 = bytes() + plane_offset(y, 0);
    const std::size_t stride = bytes_per_plane_row();
    const auto store_eight = [&](std::size_t x, std::uint64_t eight) {
        for (std::size_t plane = 0; plane < 4; ++plane) {
            plane_0[plane * stride + x / 8] = plane_bits(eight, static_cast<int>(plane));
        }
    };
    const std::size_t whole = colours.size() / 8 * 8;
    for (std::size_t x = 0; x < whole; x += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, colours.data() + x, 8);
        store_eight(x, eight);
    }
    if (whole < colours.size()) {
        std::uint64_t eight = 0;  // the bits past the picture stay clear
        std::memcpy(&eight, colours.data() + whole, colours.size() - whole);
        store_eight(whole, eight);
    }
}

}  // namespace plim::services
