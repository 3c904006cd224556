/*
 * Turns a PCX file held in memory into colour numbers from 0 to 15 and a 16-entry DAC palette.
 * decode_pcx reads the header, splits off the 256-colour palette where the layout has one, checks
 * that the rest could hold the picture and picks a decoder by layout. The decoders get their
 * scanlines through read_rows, which stops at the first problem. Pictures of 8 and 24 bits share
 * OwnColours, which settles whether they keep their own colours or fall back to the nearest
 * standard ones. A problem found on the way is returned in place of the picture.
 */
#include "platform/pcx_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "platform/pcx_scanlines.h"
#include "platform/plane_bits.h"

namespace plim::platform {
namespace {

// The 256-colour palette: a marker byte, then 256 red, green, blue triples, ending the file.
constexpr std::uint8_t kPalette256Marker = 0x0C;
constexpr std::size_t kPalette256Bytes = 1 + 256 * 3;

using Palette256 = std::array<Rgb8, 256>;
using Scanline = std::span<const std::uint8_t>;

// Drops the two low bits, so 255 becomes 63 and 170 becomes 42. A level made by widen_level comes
// back unchanged.
Rgb6 to_dac(Rgb8 colour) {
    return {static_cast<std::uint8_t>(colour.red >> 2),
            static_cast<std::uint8_t>(colour.green >> 2),
            static_cast<std::uint8_t>(colour.blue >> 2)};
}

// The bytes are promoted to int, so a difference may be negative. The largest result, 3 * 255 *
// 255 = 195075, fits easily, and comparing distances needs no square root.
int squared_distance(Rgb8 a, Rgb8 b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// The standard palette's entry closest to `colour`; the lower number wins a tie.
std::uint8_t nearest_standard_colour(Rgb8 colour) {
    std::uint8_t best = 0;
    // Distances are taken between 8-bit colours, so the DAC entries are widened first. For {100,
    // 0, 0}, black is 10000 away and entry 4, {170, 0, 0}, is 4900 away and wins.
    int best_distance = squared_distance(colour, to_rgb8(kStandardPalette[0]));
    for (std::uint8_t entry = 1; entry < kColours; ++entry) {
        const int distance = squared_distance(colour, to_rgb8(kStandardPalette[entry]));
        if (distance < best_distance) {
            best = entry;
            best_distance = distance;
        }
    }
    return best;
}

// The distinct colours of a picture in the order they are met, as long as they fit the DAC.
class OwnColours {
  public:
    // The colour's palette entry, adding it if it is new; nothing once there are too many.
    std::optional<std::uint8_t> entry_of(Rgb8 colour) {
        const auto known = std::find(colours_.begin(), colours_.end(), colour);
        if (known != colours_.end()) {
            return static_cast<std::uint8_t>(known - colours_.begin());
        }
        // Exactly 16 colours still fit; the 17th distinct one sets the flag, which then stays set.
        // Colours already known keep getting their entry even after that.
        if (too_many_ || colours_.size() == kColours) {
            too_many_ = true;
            return std::nullopt;
        }
        colours_.push_back(colour);
        return static_cast<std::uint8_t>(colours_.size() - 1);
    }
    bool too_many() const { return too_many_; }
    // The standard palette with the first entries replaced by the picture's own colours.
    Palette palette() const {
        Palette palette = kStandardPalette;
        // entry_of never lets the list grow past kColours, so this cannot write beyond the
        // palette.
        std::transform(colours_.begin(), colours_.end(), palette.begin(), to_dac);
        return palette;
    }

  private:
    // A colour's position here is its palette entry, so the order must not change once entries are
    // handed out.
    std::vector<Rgb8> colours_;
    bool too_many_ = false;
};

// Reads all scanlines of the picture, handing each to `use_row(y, scanline)`.
template <class UseRow>
std::optional<PcxProblem> read_rows(const PcxHeader& header, std::span<const std::byte> data,
                                    UseRow use_row) {
    PcxScanlines scanlines(header, data);
    // One buffer serves all rows, so the scanline given to `use_row` is overwritten by the next
    // read and must not be kept.
    std::vector<std::uint8_t> line(header.scanline_bytes());
    for (int y = 0; y < header.height; ++y) {
        if (auto problem = scanlines.read(line)) {
            return problem;
        }
        use_row(y, Scanline(line));
    }
    return scanlines.finish();
}

// The colour numbers of a scanline of one to four bit planes, eight pixels at a time.
void planar_row(const PcxHeader& header, Scanline line, std::span<std::uint8_t> row) {
    const auto stride = static_cast<std::size_t>(header.bytes_per_line);
    for (std::size_t x = 0; x < row.size(); x += 8) {
        std::uint64_t eight = 0;
        for (std::size_t plane = 0; plane < static_cast<std::size_t>(header.planes); ++plane) {
            // Each table byte is 0 or 1, so shifting by up to 3 planes stays inside that pixel's
            // byte. With 0x80 in plane 0 and 0xC0 in plane 1, the first pixel becomes 1 + 2 = 3
            // and the second 2.
            eight |= kPlaneBitsAsBytes[line[plane * stride + x / 8]] << plane;
        }
        // The last group is cut at the row's end, or it would spill into the next row: a width of
        // 10 copies 8 bytes, then 2.
        std::memcpy(row.data() + x, &eight, std::min<std::size_t>(8, row.size() - x));
    }
}

// The value of pixel x in a scanline of the packed layouts of up to 8 bits a pixel.
std::uint8_t pixel_value(const PcxHeader& header, Scanline line, int x) {
    const auto column = static_cast<std::size_t>(x);
    switch (header.layout) {
        case PcxLayout::Packed2Bit:
            // The leftmost pixel lies in the top bits: x = 5 reads byte 1 shifted right by 4.
            return static_cast<std::uint8_t>((line[column / 4] >> (6 - 2 * (x % 4))) & 0x03);
        case PcxLayout::Packed4Bit:
            // Even pixels take the high half of the byte, odd ones the low half: x = 3 reads byte
            // 1 with no shift.
            return static_cast<std::uint8_t>((line[column / 2] >> (4 - 4 * (x % 2))) & 0x0F);
        case PcxLayout::Planar1Bit:
        case PcxLayout::Indexed8Bit:
        case PcxLayout::Rgb24Bit:
            break;
    }
    // Only Indexed8Bit gets here, as planar_row and rgb_value handle the other two layouts.
    return line[column];
}

// The planes follow one another within the scanline, bytes_per_line apart. A fourth plane is never
// read.
Rgb8 rgb_value(const PcxHeader& header, Scanline line, int x) {
    const auto column = static_cast<std::size_t>(x);
    const auto plane = static_cast<std::size_t>(header.bytes_per_line);
    return {line[column], line[plane + column], line[2 * plane + column]};
}

IndexedPicture empty_picture(const PcxHeader& header) {
    IndexedPicture picture;
    picture.width = header.width;
    picture.height = header.height;
    picture.pixels.resize(static_cast<std::size_t>(header.width) *
                          static_cast<std::size_t>(header.height));
    return picture;
}

// Reads the picture's pixel values (colour numbers, or indices into the 256-colour palette).
std::variant<IndexedPicture, PcxProblem> read_pixel_values(const PcxHeader& header,
                                                           std::span<const std::byte> data) {
    IndexedPicture picture = empty_picture(header);
    auto problem = read_rows(header, data, [&](int y, Scanline line) {
        const auto width = static_cast<std::size_t>(header.width);
        const auto row =
            std::span(picture.pixels).subspan(static_cast<std::size_t>(y) * width, width);
        if (header.layout == PcxLayout::Planar1Bit) {
            planar_row(header, line, row);
            return;
        }
        for (int x = 0; x < header.width; ++x) {
            row[static_cast<std::size_t>(x)] = pixel_value(header, line, x);
        }
    });
    if (problem) {
        return *std::move(problem);
    }
    return picture;
}

std::variant<IndexedPicture, PcxProblem> decode_up_to_4_bits(const PcxHeader& header,
                                                             std::span<const std::byte> data) {
    auto read = read_pixel_values(header, data);
    // Without a header palette the picture keeps the standard one it was made with; a problem
    // passes through untouched.
    if (auto* picture = std::get_if<IndexedPicture>(&read); picture && header.has_palette) {
        std::transform(header.palette.begin(), header.palette.end(), picture->palette.begin(),
                       to_dac);
    }
    return read;
}

std::variant<IndexedPicture, PcxProblem> decode_8_bits(const PcxHeader& header,
                                                       std::span<const std::byte> data,
                                                       const Palette256& colours) {
    auto read = read_pixel_values(header, data);
    auto* picture = std::get_if<IndexedPicture>(&read);
    if (!picture) {
        return read;
    }
    // Only indices that occur in the pixels compete for the 16 entries, so a file with 256 palette
    // colours of which 10 are used keeps those 10 exactly.
    std::array<bool, 256> used{};
    for (const std::uint8_t index : picture->pixels) {
        used[index] = true;
    }
    OwnColours own;
    std::array<std::uint8_t, 256> entry_of_index{};
    for (std::size_t index = 0; index < colours.size(); ++index) {
        if (used[index]) {
            // Indices with equal colours share one entry. The 0 is a placeholder: it arises only
            // when there are too many colours, and the whole table is then filled anew below.
            entry_of_index[index] = own.entry_of(colours[index]).value_or(0);
        }
    }
    if (own.too_many()) {
        std::transform(colours.begin(), colours.end(), entry_of_index.begin(),
                       nearest_standard_colour);
    } else {
        picture->palette = own.palette();
    }
    for (std::uint8_t& pixel : picture->pixels) {
        pixel = entry_of_index[pixel];
    }
    return read;
}

// Two passes over the data: the first finds whether the picture's own colours fit the DAC, the
// second gives each pixel its entry.
std::variant<IndexedPicture, PcxProblem> decode_24_bits(const PcxHeader& header,
                                                        std::span<const std::byte> data) {
    OwnColours own;
    auto problem = read_rows(header, data, [&](int, Scanline line) {
        // Collecting stops at the 17th colour, but read_rows still goes through the remaining
        // scanlines, so damage further on is found in this pass.
        for (int x = 0; x < header.width && !own.too_many(); ++x) {
            own.entry_of(rgb_value(header, line, x));
        }
    });
    if (problem) {
        return *std::move(problem);
    }
    IndexedPicture picture = empty_picture(header);
    if (!own.too_many()) {
        picture.palette = own.palette();
    }
    // The first pass read the same data to its end, so this one cannot fail.
    read_rows(header, data, [&](int y, Scanline line) {
        auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * header.width;
        for (int x = 0; x < header.width; ++x) {
            const Rgb8 colour = rgb_value(header, line, x);
            // If the colours fitted, the first pass has entered all of them, so entry_of finds
            // each one and the optional holds a value.
            row[x] = own.too_many() ? nearest_standard_colour(colour) : *own.entry_of(colour);
        }
    });
    return picture;
}

// `palette` must hold 768 bytes, without the marker: the last triple is read from 765 to 767.
Palette256 read_palette_256(std::span<const std::byte> palette) {
    Palette256 colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(palette[k]); };
        colours[i] = {at(3 * i), at(3 * i + 1), at(3 * i + 2)};
    }
    return colours;
}

}  // namespace

std::variant<IndexedPicture, PcxProblem> decode_pcx(std::span<const std::byte> file) {
    auto read_header = read_pcx_header(file);
    if (auto* problem = std::get_if<PcxProblem>(&read_header)) {
        return *std::move(problem);
    }
    const PcxHeader& header = std::get<PcxHeader>(read_header);
    // Taking the subspan requires a file of at least kPcxHeaderSize bytes, so it must follow the
    // header check.
    std::span<const std::byte> data = file.subspan(kPcxHeaderSize);

    Palette256 colours{};
    if (header.layout == PcxLayout::Indexed8Bit) {
        // The size is tested first because the subtraction in the second test would wrap around on
        // shorter data.
        if (data.size() < kPalette256Bytes ||
            static_cast<std::uint8_t>(data[data.size() - kPalette256Bytes]) != kPalette256Marker) {
            return PcxProblem{"256-colour palette missing"};
        }
        colours = read_palette_256(data.last(kPalette256Bytes - 1));
        // The palette is cut off before the size check and the decoders, so that its bytes are not
        // taken for scanlines.
        data = data.first(data.size() - kPalette256Bytes);
    }
    if (!may_hold_picture(header, data)) {
        return data_ends_early();
    }
    switch (header.layout) {
        case PcxLayout::Planar1Bit:
        case PcxLayout::Packed2Bit:
        case PcxLayout::Packed4Bit:
            return decode_up_to_4_bits(header, data);
        case PcxLayout::Indexed8Bit:
            return decode_8_bits(header, data, colours);
        case PcxLayout::Rgb24Bit:
            break;
    }
    return decode_24_bits(header, data);
}

}  // namespace plim::platform
