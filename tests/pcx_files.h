#pragma once
// PCX files made for the tests: a small encoder for each layout, with the freedoms real files
// take (padding bytes, runs that cross scanlines, odd bytes per line), and a way to damage them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/palette.h"

namespace plim::test {

// A picture as the tests describe it: one value a pixel, row by row (colour numbers or indices).
struct PixelGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;
    std::uint8_t at(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};

// value = (3x + 5y + xy) mod `colours`: every value used in pictures of a few rows.
PixelGrid pattern(int width, int height, int colours);

struct RgbGrid {
    int width = 0;
    int height = 0;
    std::vector<platform::Rgb8> colours;
    platform::Rgb8 at(int x, int y) const {
        return colours[static_cast<std::size_t>(y * width + x)];
    }
};

enum class Encoding {
    Raw,             // encoding 0
    RunsPerLine,     // encoding 1, every scanline encoded on its own
    RunsCrossLines,  // encoding 1, the data encoded as one stream
};

struct PcxFile {
    int version = 5;
    Encoding encoding = Encoding::RunsPerLine;
    int bits_per_pixel = 1;
    int planes = 4;
    int x_min = 0;
    int y_min = 0;
    int width = 0;
    int height = 0;
    int bytes_per_line = 0;
    std::array<platform::Rgb8, 16> header_palette{};
    // The decoded data stream: every scanline's planes, padding included.
    std::vector<std::uint8_t> stream;
    bool with_palette_256 = false;
    std::array<platform::Rgb8, 256> palette_256{};

    std::vector<std::byte> bytes() const;
};

// The fewest bytes a plane's line can take, and that number made larger by `padding`.
int bytes_per_line_for(int width, int bits_per_pixel, int padding);

// Files of each layout; padding bytes and unused bits hold junk that a reader must ignore.
PcxFile planar_file(const PixelGrid& pixels, int planes, int padding = 0);
PcxFile packed_file(const PixelGrid& pixels, int bits_per_pixel, int padding = 0);
PcxFile indexed_file(const PixelGrid& indices, const std::array<platform::Rgb8, 256>& palette,
                     int padding = 0);
PcxFile rgb_file(const RgbGrid& pixels, int planes, int padding = 0);

// A palette of 16 colours that are all distinct and none of the standard palette.
std::array<platform::Rgb8, 16> odd_palette();

}  // namespace plim::test
