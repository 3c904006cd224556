/*
 * Builds a whole PNG in memory from RGBA pixels and writes it to disk in one go. Each row is first
 * turned into differences from the pixel to the left, which makes flat areas into long runs of
 * zeros. The compressor relies on that: it looks only for repeats of the byte just before, and
 * sends everything else as literals in deflate's fixed codes. The result is wrapped as a zlib
 * stream and then framed in chunks, each with its length and checksum.
 */
#include "png_file.h"

#include <array>
#include <cstddef>
#include <fstream>
#include <string_view>

namespace plim::icons {
namespace {

// Bits into bytes, the first bit the lowest, as deflate packs them.
class BitWriter {
  public:
    // A new byte is started only when a bit needs it, so a count of 0 writes nothing and the
    // unused high bits of the last byte stay 0. After whole bytes, put(1, 1) and put(1, 2) add the
    // bits 1, 1, 0, which make 0x03.
    void put(std::uint32_t bits, int count) {
        for (int i = 0; i < count; ++i) {
            if (used_ == 0) {
                bytes_.push_back(0);
            }
            bytes_.back() =
                static_cast<std::uint8_t>(bytes_.back() | (((bits >> i) & 1U) << used_));
            used_ = (used_ + 1) % 8;
        }
    }
    // A Huffman code goes in from its first (highest) bit.
    void put_code(std::uint32_t code, int length) {
        // Sent one at a time because put() starts from the lowest bit, the reverse of what a
        // Huffman code needs: 0x30 in 8 bits lands in an empty byte as 0x0C.
        for (int i = length - 1; i >= 0; --i) {
            put((code >> i) & 1U, 1);
        }
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    int used_ = 0;
};

// A literal byte, the end of the block (256) or a length code (257 to 285), in the fixed code.
void put_symbol(BitWriter& out, int symbol) {
    // The four ranges and their code lengths are fixed by deflate, so no code table goes into the
    // stream. Symbol 200, for example, becomes 0x190 + 56 = 0x1C8 in 9 bits.
    if (symbol < 144) {
        out.put_code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        out.put_code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        out.put_code(symbol - 256, 7);
    } else {
        out.put_code(0xC0 + symbol - 280, 8);
    }
}

// Indexed by length code less 257, in step with kLengthExtra, which gives how many bits follow to
// hold the length's excess over the base.
constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kLongestRun = 258;

// The byte before, `length` times more (3 to 258): a match at distance 1.
void put_run(BitWriter& out, int length) {
    // Searches down from the longest base and stops at the latest on 3, so a shorter length would
    // run off the table. Length 20 stops at base 19, index 12: symbol 269, then the excess 1 in 2
    // bits.
    int code = static_cast<int>(kLengthBase.size()) - 1;
    while (kLengthBase[static_cast<std::size_t>(code)] > length) {
        --code;
    }
    put_symbol(out, 257 + code);
    out.put(static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(code)]),
            kLengthExtra[static_cast<std::size_t>(code)]);
    out.put_code(0, 5);  // distance 1
}

// Both sums are reduced at every byte, so they cannot overflow 32 bits. Empty data gives 1.
std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// A zlib stream of one block in the fixed codes.
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& data) {
    BitWriter out;
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x7801 is 31
    // * 991.
    out.put(0x78, 8);
    out.put(0x01, 8);
    out.put(1, 1);  // the last block
    out.put(1, 2);  // in the fixed codes
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t run = 0;
        // Every byte is compared with the one before the run, as a match at distance 1 keeps
        // copying that byte. Seven equal bytes at the start become one literal and a match of 6;
        // the first byte has nothing before it and is always a literal.
        while (at > 0 && at + run < data.size() && run < kLongestRun &&
               data[at + run] == data[at - 1]) {
            ++run;
        }
        if (run >= 3) {
            put_run(out, static_cast<int>(run));
            at += run;
        } else {
            put_symbol(out, data[at]);
            ++at;
        }
    }
    // The decoder finds the end of the block by this symbol, so it is needed even for empty data.
    put_symbol(out, 256);
    std::vector<std::uint8_t> bytes = std::move(out.bytes());
    // The checksum is of the data before compression, and goes highest byte first from the next
    // whole byte.
    const std::uint32_t check = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(check >> shift));
    }
    return bytes;
}

std::uint32_t crc32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction makes a mask of all ones when the low bit is set and zero otherwise,
            // so the polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return crc ^ 0xFFFFFFFFU;
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void put_chunk(std::vector<std::uint8_t>& file, std::string_view type,
               const std::vector<std::uint8_t>& body) {
    put_u32(file, static_cast<std::uint32_t>(body.size()));
    // The checksum covers the type and the body but not the length, so those two are joined first.
    std::vector<std::uint8_t> checked(type.begin(), type.end());
    checked.insert(checked.end(), body.begin(), body.end());
    file.insert(file.end(), checked.begin(), checked.end());
    put_u32(file, crc32(checked));
}

}  // namespace

// Expects the rows from the top down without padding, at least width * height * 4 bytes in all.
bool write_png(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
               int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rows;
    rows.reserve((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * stride;
        rows.push_back(1);  // each byte less the one of the pixel to its left
        for (std::size_t i = 0; i < stride; ++i) {
            // Subtracts the unfiltered neighbour, and the difference wraps modulo 256: 10 after 20
            // gives 246, which the decoder adds back to 20 to get 10. The first pixel of a row has
            // 0 to its left.
            rows.push_back(static_cast<std::uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0)));
        }
    }
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filtered, in order
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", compress(rows));
    put_chunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace plim::icons
