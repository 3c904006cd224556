#include "pcx_writer.h"

#include "platform/palette.h"

namespace plim::pictures {
namespace {

constexpr int kPlanes = 4;
constexpr std::uint8_t kRunMarker = 0xC0;
constexpr int kLongestRun = 0x3F;

void put_word(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::vector<std::uint8_t> header_of(const Canvas& canvas, int bytes_per_line) {
    std::vector<std::uint8_t> header(128, 0);
    header[0] = 0x0A;  // PCX
    header[1] = 5;     // version 5: the header palette holds the colours
    header[2] = 1;     // run-length encoded
    header[3] = 1;     // bits per pixel and plane
    put_word(header, 8, canvas.width() - 1);
    put_word(header, 10, canvas.height() - 1);
    put_word(header, 12, 96);
    put_word(header, 14, 96);
    for (std::size_t entry = 0; entry < platform::kStandardPalette.size(); ++entry) {
        const platform::Rgb8 colour = platform::to_rgb8(platform::kStandardPalette[entry]);
        header[16 + 3 * entry] = colour.red;
        header[17 + 3 * entry] = colour.green;
        header[18 + 3 * entry] = colour.blue;
    }
    header[65] = kPlanes;
    put_word(header, 66, bytes_per_line);
    put_word(header, 68, 1);  // a colour palette
    return header;
}

// One plane of one row: bit `plane` of each colour number, leftmost pixel in the top bit.
std::vector<std::uint8_t> plane_bytes(const Canvas& canvas, int y, int plane, int bytes_per_line) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(bytes_per_line), 0);
    for (int x = 0; x < canvas.width(); ++x) {
        if ((canvas.at(x, y) >> plane) & 1) {
            bytes[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return bytes;
}

void append_encoded(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < kLongestRun) {
            ++run;
        }
        if (run > 1 || (bytes[i] & kRunMarker) == kRunMarker) {
            out.push_back(static_cast<std::uint8_t>(kRunMarker | run));
        }
        out.push_back(bytes[i]);
        i += run;
    }
}

}  // namespace

std::vector<std::uint8_t> encode_pcx(const Canvas& canvas) {
    // Lines are padded to an even number of bytes, as PCX readers expect.
    const int bytes_per_line = ((canvas.width() + 15) / 16) * 2;
    std::vector<std::uint8_t> out = header_of(canvas, bytes_per_line);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int plane = 0; plane < kPlanes; ++plane) {
            append_encoded(out, plane_bytes(canvas, y, plane, bytes_per_line));
        }
    }
    return out;
}

}  // namespace plim::pictures
