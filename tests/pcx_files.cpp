/*
 * Builds PCX files in memory in two stages. A builder for one pixel layout gets a file from
 * file_for whose stream is all junk and writes the pixels over it, so whatever it leaves alone
 * stays junk. PcxFile::bytes() then turns the header fields and the stream into file bytes,
 * packing runs if the encoding asks for them. It reads the fields when it is called, so a test can
 * change them in between, for instance to move the origin or switch the encoding.
 */
#include "pcx_files.h"

namespace plim::test {
namespace {

constexpr std::uint8_t kJunk = 0xA5;

// Stores the low 16 bits of `value`, low byte first: 300 is 0x012C and becomes 2C 01.
void put_word(std::vector<std::byte>& out, std::size_t at, int value) {
    out[at] = static_cast<std::byte>(value & 0xFF);
    out[at + 1] = static_cast<std::byte>((value >> 8) & 0xFF);
}

// A count byte has its two top bits set and six bits for the count, hence the limit of 63: 100
// equal bytes v become FF v E5 v, runs of 63 and 37.
void append_runs(std::vector<std::byte>& out, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size;) {
        std::size_t run = 1;
        while (i + run < size && data[i + run] == data[i] && run < 63) {
            ++run;
        }
        // A lone byte of 0xC0 or more would read as a count, so it gets a count of one: C8 is
        // written as C1 C8, while a lone A5 stands for itself.
        if (run > 1 || data[i] >= 0xC0) {
            out.push_back(static_cast<std::byte>(0xC0 | run));
        }
        out.push_back(static_cast<std::byte>(data[i]));
        i += run;
    }
}

PcxFile file_for(int width, int height, int bits_per_pixel, int planes, int bytes_per_line) {
    PcxFile file;
    file.width = width;
    file.height = height;
    file.bits_per_pixel = bits_per_pixel;
    file.planes = planes;
    file.bytes_per_line = bytes_per_line;
    file.stream.assign(static_cast<std::size_t>(height * planes * bytes_per_line), kJunk);
    file.header_palette = odd_palette();
    return file;
}

std::size_t plane_start(const PcxFile& file, int y, int plane) {
    return static_cast<std::size_t>((y * file.planes + plane) * file.bytes_per_line);
}

// Clears the bytes that hold pixels, so that only padding keeps its junk; bits past the width in
// the last byte stay junk too.
void clear_pixel_bytes(PcxFile& file, int bytes_with_pixels) {
    for (int y = 0; y < file.height; ++y) {
        for (int plane = 0; plane < file.planes; ++plane) {
            for (int i = 0; i < bytes_with_pixels; ++i) {
                file.stream[plane_start(file, y, plane) + static_cast<std::size_t>(i)] = 0;
            }
        }
    }
}

}  // namespace

PixelGrid pattern(int width, int height, int colours) {
    PixelGrid grid{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grid.values.push_back(static_cast<std::uint8_t>((3 * x + 5 * y + x * y) % colours));
        }
    }
    return grid;
}

std::array<platform::Rgb8, 16> odd_palette() {
    std::array<platform::Rgb8, 16> palette{};
    // The last entry is 238, 115, 235, so no channel wraps. Red grows by 15 an entry, which keeps
    // the colours distinct even when the two low bits are dropped.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<std::uint8_t>(13 + 15 * i),
                      static_cast<std::uint8_t>(250 - 9 * i),
                      static_cast<std::uint8_t>(70 + 11 * i)};
    }
    return palette;
}

int bytes_per_line_for(int width, int bits_per_pixel, int padding) {
    return (width * bits_per_pixel + 7) / 8 + padding;
}

PcxFile planar_file(const PixelGrid& pixels, int planes, int padding) {
    const int needed = bytes_per_line_for(pixels.width, 1, 0);
    PcxFile file = file_for(pixels.width, pixels.height, 1, planes, needed + padding);
    clear_pixel_bytes(file, needed - 1);
    for (int y = 0; y < pixels.height; ++y) {
        for (int plane = 0; plane < planes; ++plane) {
            auto* line = &file.stream[plane_start(file, y, plane)];
            // For a width of 21, needed is 3 and the shift is 5: the mask 0x07 clears five pixel
            // bits and keeps three junk bits. A width that is a multiple of 8 shifts by 8 and
            // clears the whole byte. The pixel bits must be zero here because the loop below only
            // sets bits.
            line[needed - 1] &=
                static_cast<std::uint8_t>(0xFF >> (pixels.width - (needed - 1) * 8));
            for (int x = 0; x < pixels.width; ++x) {
                // Bit `plane` of the colour goes to that plane, with the leftmost pixel in the top
                // bit: colour 13 at x = 10 sets 0x20 in byte 1 of planes 0, 2 and 3.
                if ((pixels.at(x, y) >> plane) & 1) {
                    line[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            }
        }
    }
    return file;
}

PcxFile packed_file(const PixelGrid& pixels, int bits_per_pixel, int padding) {
    const int needed = bytes_per_line_for(pixels.width, bits_per_pixel, 0);
    PcxFile file = file_for(pixels.width, pixels.height, bits_per_pixel, 1, needed + padding);
    clear_pixel_bytes(file, needed);
    const int per_byte = 8 / bits_per_pixel;
    for (int y = 0; y < pixels.height; ++y) {
        auto* line = &file.stream[plane_start(file, y, 0)];
        for (int x = 0; x < pixels.width; ++x) {
            // With 2 bits a pixel, x = 5 is the second pixel of byte 1 and shifts by 4. A value
            // must fit in bits_per_pixel, or its upper bits run into the pixel on its left.
            const int shift = 8 - bits_per_pixel * (x % per_byte + 1);
            line[x / per_byte] |= static_cast<std::uint8_t>(pixels.at(x, y) << shift);
        }
    }
    return file;
}

PcxFile indexed_file(const PixelGrid& indices, const std::array<platform::Rgb8, 256>& palette,
                     int padding) {
    PcxFile file = file_for(indices.width, indices.height, 8, 1, indices.width + padding);
    for (int y = 0; y < indices.height; ++y) {
        for (int x = 0; x < indices.width; ++x) {
            file.stream[plane_start(file, y, 0) + static_cast<std::size_t>(x)] = indices.at(x, y);
        }
    }
    file.header_palette = {};
    file.with_palette_256 = true;
    file.palette_256 = palette;
    return file;
}

PcxFile rgb_file(const RgbGrid& pixels, int planes, int padding) {
    PcxFile file = file_for(pixels.width, pixels.height, 8, planes, pixels.width + padding);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const platform::Rgb8 colour = pixels.at(x, y);
            // The fourth value is no colour channel but varying filler, which reaches the file
            // when `planes` is 4. The size of this array makes 4 the limit.
            const std::uint8_t values[4] = {colour.red, colour.green, colour.blue,
                                            static_cast<std::uint8_t>(x * 40 + y)};
            for (int plane = 0; plane < planes; ++plane) {
                file.stream[plane_start(file, y, plane) + static_cast<std::size_t>(x)] =
                    values[plane];
            }
        }
    }
    file.header_palette = {};
    return file;
}

std::vector<std::byte> PcxFile::bytes() const {
    std::vector<std::byte> out(128, std::byte{0});
    out[0] = std::byte{0x0A};
    out[1] = static_cast<std::byte>(version);
    out[2] = static_cast<std::byte>(encoding == Encoding::Raw ? 0 : 1);
    out[3] = static_cast<std::byte>(bits_per_pixel);
    put_word(out, 4, x_min);
    put_word(out, 6, y_min);
    // The header holds the last column and row, not the size: x_min 10 and width 21 give 30.
    put_word(out, 8, x_min + width - 1);
    put_word(out, 10, y_min + height - 1);
    put_word(out, 12, 300);  // resolution fields that a reader ignores
    put_word(out, 14, 75);
    for (std::size_t i = 0; i < header_palette.size(); ++i) {
        out[16 + 3 * i] = static_cast<std::byte>(header_palette[i].red);
        out[17 + 3 * i] = static_cast<std::byte>(header_palette[i].green);
        out[18 + 3 * i] = static_cast<std::byte>(header_palette[i].blue);
    }
    out[65] = static_cast<std::byte>(planes);
    put_word(out, 66, bytes_per_line);
    put_word(out, 68, 1);
    switch (encoding) {
        case Encoding::Raw:
            for (const std::uint8_t value : stream) {
                out.push_back(static_cast<std::byte>(value));
            }
            break;
        case Encoding::RunsPerLine: {
            // Runs stop at the end of a scanline but may cross from one plane into the next. The
            // stream's size must be a multiple of `line`, because append_runs is handed a full
            // line each time.
            const auto line = static_cast<std::size_t>(planes * bytes_per_line);
            for (std::size_t start = 0; start < stream.size(); start += line) {
                append_runs(out, stream.data() + start, line);
            }
            break;
        }
        case Encoding::RunsCrossLines:
            append_runs(out, stream.data(), stream.size());
            break;
    }
    if (with_palette_256) {
        out.push_back(std::byte{0x0C});
        for (const platform::Rgb8 colour : palette_256) {
            out.push_back(static_cast<std::byte>(colour.red));
            out.push_back(static_cast<std::byte>(colour.green));
            out.push_back(static_cast<std::byte>(colour.blue));
        }
    }
    return out;
}

}  // namespace plim::test
