#pragma once
// The display's 8 x 16 text font: one byte a row, leftmost pixel in the top bit.

#include <array>
#include <cstdint>

namespace plim::platform {

using Glyph = std::array<std::uint8_t, 16>;

extern const std::array<Glyph, 256> kFont8x16;

}  // namespace plim::platform
