/*
 * Reads the fixed fields of a PCX header and rejects what the decoder could not handle.
 * read_pcx_header checks the length first, since the byte readers do not check their offsets, and
 * returns at the first problem. A header that comes back has sides of 1 to 4096, a supported
 * layout and lines long enough for the width, and the decoder indexes its scanlines relying on
 * that.
 */
#include "platform/pcx_header.h"

#include <algorithm>

namespace plim::platform {
namespace {

constexpr std::uint8_t kPcxMarker = 0x0A;
constexpr int kLatestVersion = 5;
constexpr std::size_t kPaletteOffset = 16;

std::uint8_t byte_at(std::span<const std::byte> file, std::size_t offset) {
    return static_cast<std::uint8_t>(file[offset]);
}

// Words are stored low byte first: 0x7F then 0x02 gives 639.
int word_at(std::span<const std::byte> file, std::size_t offset) {
    return byte_at(file, offset) | (byte_at(file, offset + 1) << 8);
}

PcxProblem problem(std::string message) {
    return PcxProblem{std::move(message)};
}

std::variant<PcxLayout, PcxProblem> layout_of(int bits_per_pixel, int planes) {
    if (bits_per_pixel == 1 && planes >= 1 && planes <= 4) {
        return PcxLayout::Planar1Bit;
    }
    if (bits_per_pixel == 2 && planes == 1) {
        return PcxLayout::Packed2Bit;
    }
    if (bits_per_pixel == 4 && planes == 1) {
        return PcxLayout::Packed4Bit;
    }
    if (bits_per_pixel == 8 && planes == 1) {
        return PcxLayout::Indexed8Bit;
    }
    if (bits_per_pixel == 8 && (planes == 3 || planes == 4)) {
        return PcxLayout::Rgb24Bit;
    }
    return problem("unsupported layout: " + std::to_string(bits_per_pixel) + "-bit x " +
                   std::to_string(planes) + (planes == 1 ? " plane" : " planes"));
}

std::array<Rgb8, kColours> header_palette(std::span<const std::byte> file) {
    std::array<Rgb8, kColours> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // The 16 triples fill bytes 16 to 63, well inside the header.
        const std::size_t at = kPaletteOffset + 3 * i;
        palette[i] = {byte_at(file, at), byte_at(file, at + 1), byte_at(file, at + 2)};
    }
    return palette;
}

}  // namespace

std::variant<PcxHeader, PcxProblem> read_pcx_header(std::span<const std::byte> file) {
    if (file.size() < kPcxHeaderSize) {
        return problem("too short for a PCX file");
    }
    if (byte_at(file, 0) != kPcxMarker) {
        return problem("not a PCX file");
    }
    PcxHeader header;
    header.version = byte_at(file, 1);
    if (header.version > kLatestVersion) {
        return problem("unknown PCX version " + std::to_string(header.version));
    }
    const int encoding = byte_at(file, 2);
    if (encoding > 1) {
        return problem("unknown encoding " + std::to_string(encoding));
    }
    header.run_length_encoded = encoding == 1;

    const int x_min = word_at(file, 4);
    const int y_min = word_at(file, 6);
    const int x_max = word_at(file, 8);
    const int y_max = word_at(file, 10);
    if (x_max < x_min) {
        return problem("Xmax below Xmin");
    }
    if (y_max < y_min) {
        return problem("Ymax below Ymin");
    }
    // Both corners belong to the picture, so 0 to 639 is 640 pixels wide and equal corners give 1.
    // The coordinates are 16-bit words, so the sum cannot overflow an int.
    header.width = x_max - x_min + 1;
    header.height = y_max - y_min + 1;
    if (header.width > kLargestPcxSide || header.height > kLargestPcxSide) {
        return problem("picture too large: " + std::to_string(header.width) + " x " +
                       std::to_string(header.height));
    }

    header.bits_per_pixel = byte_at(file, 3);
    header.planes = byte_at(file, 65);
    // The pair is checked as a whole: 4 bits with 1 plane passes, 4 bits with 2 planes does not.
    const auto layout = layout_of(header.bits_per_pixel, header.planes);
    if (const auto* unsupported = std::get_if<PcxProblem>(&layout)) {
        return *unsupported;
    }
    header.layout = std::get<PcxLayout>(layout);

    header.bytes_per_line = word_at(file, 66);
    if (header.bytes_per_line == 0) {
        return problem("bytes per line is zero");
    }
    // Rounded up to whole bytes: 641 pixels of 1 bit need 81 bytes, not 80. Longer lines are
    // accepted as padding; shorter ones would let the decoder read into the next plane or past the
    // scanline.
    const int bytes_needed = (header.width * header.bits_per_pixel + 7) / 8;
    if (header.bytes_per_line < bytes_needed) {
        return problem("bytes per line too few for the width");
    }

    header.palette = header_palette(file);
    // A single entry that is not black is enough to make the palette count. The colours are stored
    // in the header even when this is false, so users of the palette must test the flag.
    header.has_palette =
        header.version != 3 && std::any_of(header.palette.begin(), header.palette.end(),
                                           [](Rgb8 colour) { return colour != Rgb8{}; });
    return header;
}

}  // namespace plim::platform
