#pragma once
// The DAC palette: 16 entries of 6-bit red, green and blue, and their 8-bit form for the hosts.

#include <array>
#include <cstdint>

namespace plim::platform {

struct Rgb6 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

struct Rgb8 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

inline constexpr int kColours = 16;
using Palette = std::array<Rgb6, kColours>;

// The standard 16-colour palette.
inline constexpr Palette kStandardPalette = {{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

// A 6-bit DAC level widened to 8 bits (63 becomes 255).
constexpr std::uint8_t widen_level(std::uint8_t level) {
    return static_cast<std::uint8_t>((level << 2) | (level >> 4));
}

constexpr Rgb8 to_rgb8(Rgb6 colour) {
    return {widen_level(colour.red), widen_level(colour.green), widen_level(colour.blue)};
}

}  // namespace plim::platform
