#pragma once
// The 128-byte header of a PCX picture file: what it says about the picture and its layout, read
// and checked before any picture data is touched.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/palette.h"

namespace plim::platform {

inline constexpr std::size_t kPcxHeaderSize = 128;
// The largest width or height the viewer accepts; larger ones come only from damaged files.
inline constexpr int kLargestPcxSide = 4096;

// How the pixels are stored: bits per pixel in each colour plane, and the number of planes.
enum class PcxLayout {
    Planar1Bit,   // 1 bit x 1 to 4 planes: colour numbers built bit by bit from the planes
    Packed2Bit,   // 2 bits x 1 plane: colour numbers 0 to 3, four a byte
    Packed4Bit,   // 4 bits x 1 plane: colour numbers 0 to 15, two a byte
    Indexed8Bit,  // 8 bits x 1 plane: indices into the 256-colour palette at the end of the file
    Rgb24Bit,     // 8 bits x 3 planes (red, green, blue), or 4 planes with an alpha plane ignored
};

struct PcxHeader {
    int version = 0;
    bool run_length_encoded = false;
    int bits_per_pixel = 0;
    int planes = 0;
    PcxLayout layout = PcxLayout::Planar1Bit;
    int width = 0;
    int height = 0;
    int bytes_per_line = 0;  // per plane, padding included
    // The 16 colours the header carries, used by the layouts of up to 4 bits a pixel.
    std::array<Rgb8, kColours> palette{};
    // Version 3 and an all-black header palette mean "no palette": the standard one applies.
    bool has_palette = false;

    // Bytes of one scanline of all planes, as the data stream holds them.
    std::size_t scanline_bytes() const {
        return static_cast<std::size_t>(bytes_per_line) * static_cast<std::size_t>(planes);
    }
};

// Why a file cannot be shown, as one line for the user.
struct PcxProblem {
    std::string message;
    friend bool operator==(const PcxProblem&, const PcxProblem&) = default;
};

std::variant<PcxHeader, PcxProblem> read_pcx_header(std::span<const std::byte> file);

}  // namespace plim::platform
