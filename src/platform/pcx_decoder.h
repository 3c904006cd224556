#pragma once
// Decoding of PCX picture files into a picture of the display's 16 colours: colour numbers and
// the DAC palette to show them with.

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "platform/palette.h"
#include "platform/pcx_header.h"

namespace plim::platform {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;    // colour numbers 0 to 15, row by row from the top
    Palette palette = kStandardPalette;  // the DAC entries, 6 bits each

    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Reads every layout of 1 bit x 1 to 4 planes, 2 or 4 bits x 1 plane, 8 bits x 1 plane with the
// 256-colour palette at the end, and 8 bits x 3 or 4 planes, encoded or not. Pictures of 8 and 24
// bits get their own colours as palette entries when they use at most 16, else each pixel takes
// the nearest colour of the standard palette.
std::variant<IndexedPicture, PcxProblem> decode_pcx(std::span<const std::byte> file);

}  // namespace plim::platform
