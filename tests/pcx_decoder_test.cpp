/*
 * Builds PCX files in memory, decodes them and compares size, pixels and palette with what went
 * in, or the error text with the one expected. Good files pass through decoded() and mostly on to
 * expect_pixels(); damaged ones pass through problem_of(). Layouts of up to 4 bits a pixel must
 * keep their colour numbers, while 8-bit and 24-bit pictures are reduced to 16 colours in one of
 * two ways, depending on how many colours they use. The damaged files start from well-formed ones
 * whose header or data bytes are then changed, so the byte offsets used here follow the PCX
 * header.
 */
#include "platform/pcx_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

#include "pcx_files.h"

namespace plim::test {
namespace {

using platform::IndexedPicture;
using platform::kStandardPalette;
using platform::Palette;
using platform::PcxProblem;
using platform::Rgb6;
using platform::Rgb8;

// A failed decode is recorded as a test failure and an empty picture returned. ADD_FAILURE is used
// because gtest's fatal checks can't be used in a function that returns a value.
IndexedPicture decoded(const std::vector<std::byte>& file) {
    auto result = platform::decode_pcx(file);
    if (const auto* problem = std::get_if<PcxProblem>(&result)) {
        ADD_FAILURE() << "decoding failed: " << problem->message;
        return {};
    }
    return std::get<IndexedPicture>(std::move(result));
}

// A file that decodes gives "(decoded)", which equals none of the expected messages, so wrongly
// accepting a damaged file fails the comparison.
std::string problem_of(const std::vector<std::byte>& file) {
    const auto result = platform::decode_pcx(file);
    const auto* problem = std::get_if<PcxProblem>(&result);
    return problem ? problem->message : "(decoded)";
}

// Cuts each 8-bit level to the 6 bits of the DAC by dropping the low two: 200 becomes 50 and 10
// becomes 2.
Rgb6 dac(Rgb8 colour) {
    return {static_cast<std::uint8_t>(colour.red >> 2),
            static_cast<std::uint8_t>(colour.green >> 2),
            static_cast<std::uint8_t>(colour.blue >> 2)};
}

Palette dac_palette(const std::array<Rgb8, 16>& colours) {
    Palette palette{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        palette[i] = dac(colours[i]);
    }
    return palette;
}

// The sizes are checked first so that the loops read only pixels both pictures have. A failed
// ASSERT leaves this function but not the calling test, which goes on with its next line.
void expect_pixels(const IndexedPicture& picture, const PixelGrid& expected) {
    ASSERT_EQ(picture.width, expected.width);
    ASSERT_EQ(picture.height, expected.height);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            ASSERT_EQ(picture.at(x, y), expected.at(x, y)) << "at " << x << "," << y;
        }
    }
}

// Layouts of up to 4 bits a pixel: colour numbers as stored, the header's palette.
struct SmallLayout {
    const char* name;
    // Bits in one plane; together with the number of planes this gives the bits of a colour
    // number.
    int bits_per_pixel;
    int planes;
    int width;
    int padding;
    Encoding encoding;
};

// gtest finds this overload by the parameter's type and prints the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const SmallLayout& param, std::ostream* out) {
    *out << param.name;
}

class SmallLayouts : public ::testing::TestWithParam<SmallLayout> {};

TEST_P(SmallLayouts, DecodePixelExactWithTheHeaderPalette) {
    const SmallLayout& layout = GetParam();
    // Three planes of 1 bit give 1 << 3 = 8 colours, one plane of 4 bits gives 16, the most a
    // header palette holds.
    const int colours = 1 << (layout.bits_per_pixel * layout.planes);
    const PixelGrid pixels = pattern(layout.width, 7, colours);
    // The packed layouts in the list all have a single plane, so packed_file needs no plane count.
    PcxFile file = layout.bits_per_pixel == 1
                       ? planar_file(pixels, layout.planes, layout.padding)
                       : packed_file(pixels, layout.bits_per_pixel, layout.padding);
    // The encoding has to be set before bytes() turns the description into a file.
    file.encoding = layout.encoding;
    const IndexedPicture picture = decoded(file.bytes());
    expect_pixels(picture, pixels);
    // The whole palette is compared, even for layouts whose pixels can reach just two or four of
    // its entries.
    EXPECT_EQ(picture.palette, dac_palette(odd_palette()));
}

// No width here fills its last byte: 21 pixels of 1 bit take 3 bytes and leave 3 bits over, and 13
// pixels of 2 bits take 4 bytes and leave 6. A decoder that took those spare bits for pixels would
// fail. The lambda turns each name into part of the test's name, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Pcx, SmallLayouts,
    ::testing::Values(SmallLayout{"OneBitOnePlane", 1, 1, 21, 0, Encoding::RunsPerLine},
                      SmallLayout{"OneBitTwoPlanes", 1, 2, 13, 1, Encoding::RunsPerLine},
                      SmallLayout{"OneBitThreePlanes", 1, 3, 9, 0, Encoding::Raw},
                      SmallLayout{"OneBitFourPlanes", 1, 4, 17, 0, Encoding::RunsPerLine},
                      SmallLayout{"OneBitFourPlanesOddPadding", 1, 4, 17, 3,
                                  Encoding::RunsCrossLines},
                      SmallLayout{"TwoBitsPacked", 2, 1, 13, 0, Encoding::RunsPerLine},
                      SmallLayout{"TwoBitsPackedRaw", 2, 1, 11, 2, Encoding::Raw},
                      SmallLayout{"FourBitsPacked", 4, 1, 17, 0, Encoding::RunsPerLine},
                      SmallLayout{"FourBitsPackedPadded", 4, 1, 9, 5, Encoding::RunsCrossLines}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PcxDecoder, RunsMayCrossScanlines) {
    // One colour all over: every run of 63 bytes spans several scanlines of 2 bytes.
    const PixelGrid solid{16, 40, std::vector<std::uint8_t>(16 * 40, 1)};
    PcxFile file = planar_file(solid, 1);
    file.encoding = Encoding::RunsCrossLines;
    const auto bytes = file.bytes();
    // Checks the test file itself. Runs that stopped at line ends would need a count and a value
    // for each of the 40 lines, 80 bytes after the 128 of the header, so a smaller file proves
    // that some run crossed.
    ASSERT_LT(bytes.size(), 128u + 2 * 40);  // the runs did cross lines
    expect_pixels(decoded(bytes), solid);
}

TEST(PcxDecoder, PictureWindowNeedNotStartAtZero) {
    const PixelGrid pixels = pattern(10, 4, 16);
    PcxFile file = planar_file(pixels, 4);
    // The window now covers columns 100 to 109 and rows 37 to 40, yet the decoded picture must
    // still be 10 by 4 with its first pixel at 0,0.
    file.x_min = 100;
    file.y_min = 37;
    expect_pixels(decoded(file.bytes()), pixels);
}

TEST(PcxDecoder, NoHeaderPaletteMeansTheStandardOne) {
    const PixelGrid pixels = pattern(8, 3, 16);
    // Just the version number is changed, so the palette bytes in the header must be ignored for
    // version 3.
    PcxFile version3 = planar_file(pixels, 4);
    version3.version = 3;
    EXPECT_EQ(decoded(version3.bytes()).palette, kStandardPalette);

    // Here the version does allow a palette, but one with all entries black counts as absent;
    // otherwise the whole picture would be black.
    PcxFile all_black = planar_file(pixels, 4);
    all_black.header_palette = {};
    EXPECT_EQ(decoded(all_black.bytes()).palette, kStandardPalette);
}

TEST(PcxDecoder, DacTakesTheTopSixBitsOfEachLevel) {
    const PixelGrid pixels = pattern(8, 2, 2);
    PcxFile file = planar_file(pixels, 1);
    // The levels sit at the edges of the cut to six bits: 0x03 falls to 0 and 0x04 gives 1, while
    // 0x7F gives 31 and 0x80 gives 32. Nothing is rounded up.
    file.header_palette[0] = {0xFF, 0x03, 0x80};
    file.header_palette[1] = {0x04, 0xFC, 0x7F};
    const Palette palette = decoded(file.bytes()).palette;
    EXPECT_EQ(palette[0], (Rgb6{63, 0, 32}));
    EXPECT_EQ(palette[1], (Rgb6{1, 63, 31}));
}

// 8 bits a pixel with at most 16 colours: the colours used become the first palette entries, in
// the order of their palette indices; two indices of one colour share an entry.
TEST(PcxDecoder, EightBitsOfFewColoursKeepTheirOwnColours) {
    std::array<Rgb8, 256> palette{};
    palette[3] = {200, 10, 10};
    palette[77] = {10, 200, 10};
    palette[78] = {200, 10, 10};  // the same colour as index 3
    palette[200] = {10, 10, 200};
    // Index 200 comes first in the picture but must get the last of the three entries, which tells
    // order by index from order of appearance.
    const std::array<std::uint8_t, 4> used = {200, 3, 77, 78};
    PixelGrid indices{9, 5, {}};
    for (int i = 0; i < 45; ++i) {
        // As i grows, i * 7 % 4 runs 0, 3, 2, 1 and repeats, so the first pixels are 200, 78, 77
        // and 3 and all four indices occur.
        indices.values.push_back(used[static_cast<std::size_t>(i * 7 % 4)]);
    }
    const IndexedPicture picture = decoded(indexed_file(indices, palette, 1).bytes());
    // Works out the expected entry independently of the decoder: 78 shares entry 0 with 3, so 77
    // gets entry 1 and 200 gets entry 2 rather than 3.
    const auto entry_of = [](std::uint8_t index) -> std::uint8_t {
        return index == 3 || index == 78 ? 0 : index == 77 ? 1 : 2;
    };
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            ASSERT_EQ(picture.at(x, y), entry_of(indices.at(x, y)));
        }
    }
    EXPECT_EQ(picture.palette[0], dac(palette[3]));
    EXPECT_EQ(picture.palette[1], dac(palette[77]));
    EXPECT_EQ(picture.palette[2], dac(palette[200]));
    EXPECT_EQ(picture.palette[3], kStandardPalette[3]);  // unused entries stay standard
}

// Colours near standard ones, one for each standard entry and a few more: 20 in all.
struct NearColours {
    std::vector<Rgb8> colours;
    // Runs parallel to colours: nearest[k] is the standard entry that colours[k] must be mapped
    // to.
    std::vector<std::uint8_t> nearest;
};

// Twenty different colours are more than 16 entries can hold, which forces the choice of the
// nearest standard colour. Entries 0 to 3 are used twice, moved up by 9 and down by 12. Black, for
// example, gives 9, 0, 9 and later 0, 0, 0.
NearColours near_standard_colours() {
    NearColours near;
    for (int i = 0; i < 20; ++i) {
        const auto entry = static_cast<std::uint8_t>(i % 16);
        Rgb8 colour = platform::to_rgb8(kStandardPalette[entry]);
        const int nudge = i < 16 ? 9 : -12;
        const auto nudged = [&](std::uint8_t level) {
            // The sum is an int and is clamped before it is narrowed; without that, 0 - 12 would
            // wrap to 244, far from the standard colour.
            return static_cast<std::uint8_t>(std::clamp(level + nudge, 0, 255));
        };
        colour = {nudged(colour.red), colour.green, nudged(colour.blue)};
        near.colours.push_back(colour);
        near.nearest.push_back(entry);
    }
    return near;
}

TEST(PcxDecoder, EightBitsOfManyColoursTakeTheNearestStandardColour) {
    const NearColours near = near_standard_colours();
    std::array<Rgb8, 256> palette{};
    for (std::size_t i = 0; i < near.colours.size(); ++i) {
        // The colours sit at indices 100 to 119, so the result has to come from the colours
        // themselves and not from the index numbers.
        palette[i + 100] = near.colours[i];
    }
    const PixelGrid offsets = pattern(20, 6, 20);
    // The copy is shifted by 100 for the file, while offsets keeps the numbers 0 to 19 that look
    // up the expected entry.
    PixelGrid indices = offsets;
    for (auto& value : indices.values) {
        value = static_cast<std::uint8_t>(value + 100);
    }
    const IndexedPicture picture = decoded(indexed_file(indices, palette).bytes());
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(picture.at(x, y), near.nearest[offsets.at(x, y)]) << x << "," << y;
        }
    }
    // With too many colours the picture switches to the standard palette as a whole, and none of
    // the file's own colours remain in it.
    EXPECT_EQ(picture.palette, kStandardPalette);
}

// Paints a grid by taking the pattern's numbers as positions in the given colours, so the list
// must not be empty.
RgbGrid rgb_pattern(const std::vector<Rgb8>& colours, int width, int height) {
    RgbGrid grid{width, height, {}};
    const PixelGrid which = pattern(width, height, static_cast<int>(colours.size()));
    for (const std::uint8_t k : which.values) {
        grid.colours.push_back(colours[k]);
    }
    return grid;
}

// 24 bits with at most 16 colours: entries in the order the colours first appear.
TEST(PcxDecoder, TwentyFourBitsOfFewColoursKeepTheirOwnColours) {
    const std::vector<Rgb8> colours = {{250, 0, 0}, {0, 250, 0}, {1, 2, 3}, {90, 90, 255}};
    // A fourth plane must change nothing: both files have to give the same colours in the same
    // order.
    for (const int planes : {3, 4}) {
        const RgbGrid pixels = rgb_pattern(colours, 11, 4);
        const IndexedPicture picture = decoded(rgb_file(pixels, planes, 1).bytes());
        // Collects the colours row by row, left to right, so that a colour's position here is the
        // palette entry it should have.
        std::vector<Rgb8> seen;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 11; ++x) {
                const Rgb8 colour = pixels.at(x, y);
                if (std::find(seen.begin(), seen.end(), colour) == seen.end()) {
                    seen.push_back(colour);
                }
                // This proves that a pixel shows the right colour, whichever entry it uses; the
                // loop after the pixels checks the order of the entries.
                ASSERT_EQ(picture.palette[picture.at(x, y)], dac(colour)) << x << "," << y;
            }
        }
        for (std::size_t entry = 0; entry < seen.size(); ++entry) {
            EXPECT_EQ(picture.palette[entry], dac(seen[entry])) << "planes " << planes;
        }
    }
}

TEST(PcxDecoder, TwentyFourBitsOfManyColoursTakeTheNearestStandardColour) {
    const NearColours near = near_standard_colours();
    const PixelGrid which = pattern(20, 5, 20);
    RgbGrid pixels{20, 5, {}};
    for (const std::uint8_t k : which.values) {
        pixels.colours.push_back(near.colours[k]);
    }
    // Same colours as in the 8-bit case, but stored directly in three planes without runs or a
    // palette of their own.
    PcxFile file = rgb_file(pixels, 3);
    file.encoding = Encoding::Raw;
    const IndexedPicture picture = decoded(file.bytes());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(picture.at(x, y), near.nearest[which.at(x, y)]) << x << "," << y;
        }
    }
    EXPECT_EQ(picture.palette, kStandardPalette);
}

// Damaged and unsupported files: each is turned down with one line.
struct Damage {
    const char* name;
    std::vector<std::byte> file;
    // Compared as a whole, including the numbers in it, so changing a decoder message means
    // changing it here as well.
    std::string message;
};

void PrintTo(const Damage& param, std::ostream* out) {
    *out << param.name;
}

// A picture of 20 by 6 with four planes of 1 bit. Its window starts at 0,0, so Xmax is 19 and Ymax
// is 5, which the cases below rely on.
std::vector<std::byte> good_file() {
    return planar_file(pattern(20, 6, 16), 4).bytes();
}

// The file is taken by value, so calls can be nested and the caller's file stays as it was. The
// position must lie within the file.
std::vector<std::byte> with_byte(std::vector<std::byte> file, std::size_t at, int value) {
    file[at] = static_cast<std::byte>(value);
    return file;
}

// Writes the low byte first, as PCX stores its words: 5000 becomes 0x88, 0x13. The value must fit
// in 16 bits.
std::vector<std::byte> with_word(std::vector<std::byte> file, std::size_t at, int value) {
    file[at] = static_cast<std::byte>(value & 0xFF);
    file[at + 1] = static_cast<std::byte>(value >> 8);
    return file;
}

// Drops bytes from the end. The count must not exceed the file's size, or the unsigned subtraction
// would wrap to a huge size.
std::vector<std::byte> cut(std::vector<std::byte> file, std::size_t bytes) {
    file.resize(file.size() - bytes);
    return file;
}

std::vector<Damage> damages() {
    std::vector<Damage> cases;
    cases.push_back({"ShorterThanItsHeader", cut(good_file(), good_file().size() - 100),
                     "too short for a PCX file"});
    cases.push_back({"Empty", {}, "too short for a PCX file"});
    cases.push_back({"WrongFirstByte", with_byte(good_file(), 0, 0x0B), "not a PCX file"});
    cases.push_back({"UnknownVersion", with_byte(good_file(), 1, 6), "unknown PCX version 6"});
    cases.push_back({"UnknownEncoding", with_byte(good_file(), 2, 2), "unknown encoding 2"});
    // Raises Xmin to 30, above the unchanged Xmax of 19; the next case does the same with Ymin 9
    // and Ymax 5.
    cases.push_back({"XmaxBelowXmin", with_word(good_file(), 4, 30), "Xmax below Xmin"});
    cases.push_back({"YmaxBelowYmin", with_word(good_file(), 6, 9), "Ymax below Ymin"});
    // Both edges belong to the picture, so an Xmax of 5000 means 5001 columns. In the next case a
    // Ymax of 4096 gives 4097 rows, just one over the limit.
    cases.push_back({"TooWide", with_word(good_file(), 8, 5000), "picture too large: 5001 x 6"});
    cases.push_back({"TooHigh", with_word(good_file(), 10, 4096), "picture too large: 20 x 4097"});
    cases.push_back({"BytesPerLineZero", with_word(good_file(), 66, 0), "bytes per line is zero"});
    // Twenty pixels of 1 bit need 3 bytes a line; 2 bytes hold just 16.
    cases.push_back({"BytesPerLineTooFew", with_word(good_file(), 66, 2),
                     "bytes per line too few for the width"});
    cases.push_back(
        {"ThreeBitsAPixel", with_byte(good_file(), 3, 3), "unsupported layout: 3-bit x 4 planes"});
    cases.push_back(
        {"FivePlanes", with_byte(good_file(), 65, 5), "unsupported layout: 1-bit x 5 planes"});
    cases.push_back({"EightBitsTwoPlanes", with_byte(with_byte(good_file(), 3, 8), 65, 2),
                     "unsupported layout: 8-bit x 2 planes"});
    cases.push_back({"TruncatedData", cut(good_file(), 5), "picture data ends early"});
    // Leaves exactly the 128 bytes of the header, so the header can be read and the failure comes
    // from the data.
    cases.push_back(
        {"NoDataAtAll", cut(good_file(), good_file().size() - 128), "picture data ends early"});
    // A large picture claimed by a small file is turned down before any picture is made.
    cases.push_back({"HugeClaimOfATinyFile",
                     with_word(with_word(with_word(good_file(), 8, 4095), 10, 4095), 66, 512),
                     "picture data ends early"});
    {
        PcxFile huge = rgb_file(RgbGrid{1, 1, {{1, 2, 3}}}, 3);
        // The size is just within the limit and 4096 bytes a line suit the width at 8 bits, so the
        // header is consistent. It claims 3 * 4096 * 4096 bytes, about 50 million, which the file
        // doesn't have.
        auto bytes = with_word(with_word(with_word(huge.bytes(), 8, 4095), 10, 4095), 66, 4096);
        cases.push_back({"HugeTrueColourClaimOfATinyFile", bytes, "picture data ends early"});
    }
    {
        // The file ends between a run's count and its value.
        PcxFile file = planar_file(pattern(16, 2, 2), 1);
        // Written raw so that the chosen bytes stay as they are; the header is switched to runs
        // afterwards. Bytes 1, 2 and 3 stand for themselves in either encoding and fill three of
        // the four bytes needed.
        file.encoding = Encoding::Raw;
        file.stream = {1, 2, 3};
        auto bytes = file.bytes();
        bytes[2] = std::byte{1};
        // 0xC1 announces a run of one byte, which would just complete the picture, but its value
        // is missing.
        bytes.push_back(std::byte{0xC1});
        cases.push_back({"TruncatedWithinARun", bytes, "picture data ends early"});
    }
    {
        // The last run is one byte longer than the picture.
        PcxFile file = planar_file(PixelGrid{16, 2, std::vector<std::uint8_t>(32, 1)}, 1);
        file.encoding = Encoding::Raw;
        file.stream.clear();
        auto bytes = file.bytes();
        bytes[2] = std::byte{1};
        // The low six bits of 0xC5 give a run of 5, while two lines of 2 bytes hold 4.
        bytes.push_back(std::byte{0xC5});
        bytes.push_back(std::byte{0xFF});
        cases.push_back({"RunPastTheEnd", bytes, "a run goes past the end of the picture"});
    }
    {
        PixelGrid indices{5, 2, std::vector<std::uint8_t>(10, 1)};
        PcxFile file = indexed_file(indices, {});
        file.with_palette_256 = false;
        cases.push_back({"NoPalette256", file.bytes(), "256-colour palette missing"});
        auto wrong_marker = indexed_file(indices, {}).bytes();
        // The palette takes 768 bytes, three for each of 256 colours, and its marker stands right
        // before it, hence 769 from the end.
        wrong_marker[wrong_marker.size() - 769] = std::byte{0x0D};
        cases.push_back({"WrongPalette256Marker", wrong_marker, "256-colour palette missing"});
        // With one byte gone, the last 769 bytes begin just before the marker instead of on it.
        cases.push_back({"TruncatedPalette256", cut(indexed_file(indices, {}).bytes(), 1),
                         "256-colour palette missing"});
    }
    return cases;
}

class DamagedFiles : public ::testing::TestWithParam<Damage> {};

// The exact comparison covers both that the file is refused and which check refused it, so it also
// pins the order of the checks.
TEST_P(DamagedFiles, AreTurnedDownWithOneLine) {
    EXPECT_EQ(problem_of(GetParam().file), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Pcx, DamagedFiles, ::testing::ValuesIn(damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PcxDecoder, SidesOf4096PixelsAreTheLargest) {
    // The limit itself is still accepted, in width and height separately; the other side is 3 to
    // keep the files small.
    for (const auto& [width, height] : {std::pair{4096, 3}, std::pair{3, 4096}}) {
        const PixelGrid pixels = pattern(width, height, 16);
        expect_pixels(decoded(planar_file(pixels, 4).bytes()), pixels);
    }
}

}  // namespace
}  // namespace plim::test
