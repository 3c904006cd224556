#pragma once
// Planar pixel data eight pixels at a time: one byte of a bit plane, its leftmost pixel in the top
// bit, spread over eight bytes of 0 or 1, the leftmost pixel in the lowest byte, as the pixels lie
// in memory on a little-endian machine.

#include <array>
#include <bit>
#include <cstdint>

namespace plim::platform {

static_assert(std::endian::native == std::endian::little);

inline constexpr std::array<std::uint64_t, 256> kPlaneBitsAsBytes = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::size_t bits = 0; bits < table.size(); ++bits) {
        for (std::size_t bit = 0; bit < 8; ++bit) {
            if ((bits >> (7 - bit)) & 1) {
                table[bits] |= std::uint64_t{1} << (8 * bit);
            }
        }
    }
    return table;
}();

}  // namespace plim::platform
