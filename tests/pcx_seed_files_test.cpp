// PCX files written by real tools (ppmtopcx of netpbm and ImageMagick, see data/pcx/make_seeds.sh)
// decode to the pictures they were made from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "pcx_files.h"
#include "platform/pcx_decoder.h"

namespace plim::test {
namespace {

using platform::IndexedPicture;
using platform::Rgb8;

const std::filesystem::path kSeedDirectory = PLIM_PCX_SEED_DIR;

// Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<std::byte> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

// A plain ("P3") PPM picture with levels up to 255.
RgbGrid read_plain_ppm(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string magic;
    int max_level = 0;
    RgbGrid grid;
    in >> magic >> grid.width >> grid.height >> max_level;
    // These are EXPECTs because gtest's ASSERT macros return without a value, which a function
    // returning a grid does not allow. A dimension that cannot be read is 0, and then the loop
    // adds no pixels.
    EXPECT_EQ(magic, "P3");
    EXPECT_EQ(max_level, 255);
    for (int i = 0; i < grid.width * grid.height; ++i) {
        int red = 0;
        int green = 0;
        int blue = 0;
        in >> red >> green >> blue;
        grid.colours.push_back({static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                static_cast<std::uint8_t>(blue)});
    }
    // A failed read sticks to the stream, so one check after the loop covers all of them. Meeting
    // the end of the file right after the last number does not count as a failure.
    EXPECT_TRUE(in) << path;
    return grid;
}

// The standard colour closest to `colour`, found the slow way.
std::uint8_t closest_standard(Rgb8 colour) {
    std::uint8_t best = 0;
    long best_distance = -1;
    for (std::uint8_t entry = 0; entry < 16; ++entry) {
        const Rgb8 standard = platform::to_rgb8(platform::kStandardPalette[entry]);
        const long distance = (colour.red - standard.red) * (colour.red - standard.red) +
                              (colour.green - standard.green) * (colour.green - standard.green) +
                              (colour.blue - standard.blue) * (colour.blue - standard.blue);
        // The negative start makes entry 0 the first candidate, and the strict comparison keeps
        // the lowest entry on a tie.
        if (best_distance < 0 || distance < best_distance) {
            best = entry;
            best_distance = distance;
        }
    }
    return best;
}

// One PCX file and the PPM picture it must decode to; several PCX files share a source.
struct Seed {
    const char* pcx;
    const char* source;
    bool own_colours;  // at most 16 colours: shown in their own colours, else in standard ones
};

// gtest finds this through the namespace of Seed and prints the file name for a failed case
// instead of the struct's raw bytes.
void PrintTo(const Seed& param, std::ostream* out) {
    *out << param.pcx;
}

class SeedFiles : public ::testing::TestWithParam<Seed> {};

TEST_P(SeedFiles, DecodeToTheirSourcePicture) {
    const Seed& seed = GetParam();
    const RgbGrid source = read_plain_ppm(kSeedDirectory / seed.source);
    auto result = platform::decode_pcx(file_bytes(kSeedDirectory / seed.pcx));
    // The message is evaluated only when the check fails; on a result that holds a picture, this
    // std::get would throw. Stopping here also guards the std::get below.
    ASSERT_TRUE(std::holds_alternative<IndexedPicture>(result))
        << std::get<platform::PcxProblem>(result).message;
    const IndexedPicture& picture = std::get<IndexedPicture>(result);
    // The sizes must match before the loops use the source's coordinates on the decoded picture.
    ASSERT_EQ(picture.width, source.width);
    ASSERT_EQ(picture.height, source.height);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            const Rgb8 colour = source.at(x, y);
            if (seed.own_colours) {
                // Compares the colour found through the palette, not its number, so the order of
                // the palette entries does not matter. The shifts bring 8-bit levels down to 6
                // bits: 200 becomes 50.
                const platform::Rgb6 shown = picture.palette[picture.at(x, y)];
                ASSERT_EQ(shown, (platform::Rgb6{static_cast<std::uint8_t>(colour.red >> 2),
                                                 static_cast<std::uint8_t>(colour.green >> 2),
                                                 static_cast<std::uint8_t>(colour.blue >> 2)}))
                    << "at " << x << "," << y;
            } else {
                // Here the number itself is compared, so the decoder has to agree with
                // closest_standard on ties as well.
                ASSERT_EQ(picture.at(x, y), closest_standard(colour)) << "at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pcx, SeedFiles,
    ::testing::Values(Seed{"ppmtopcx_1bit_1plane.pcx", "colours2.ppm", true},
                      Seed{"ppmtopcx_1bit_2planes.pcx", "colours4.ppm", true},
                      Seed{"ppmtopcx_1bit_3planes.pcx", "colours8.ppm", true},
                      Seed{"ppmtopcx_1bit_4planes.pcx", "colours16.ppm", true},
                      Seed{"ppmtopcx_2bit_packed.pcx", "colours4.ppm", true},
                      Seed{"ppmtopcx_4bit_packed.pcx", "colours16.ppm", true},
                      Seed{"ppmtopcx_8bit_16colours.pcx", "colours16.ppm", true},
                      Seed{"ppmtopcx_8bit_40colours.pcx", "colours40.ppm", false},
                      Seed{"ppmtopcx_24bit_16colours.pcx", "colours16.ppm", true},
                      Seed{"ppmtopcx_24bit_300colours.pcx", "colours300.ppm", false},
                      Seed{"imagemagick_8bit_2colours.pcx", "colours2.ppm", true},
                      Seed{"imagemagick_8bit_16colours.pcx", "colours16.ppm", true},
                      Seed{"imagemagick_8bit_40colours.pcx", "colours40.ppm", false},
                      Seed{"imagemagick_24bit_16colours.pcx", "colours16.ppm", true},
                      Seed{"imagemagick_24bit_300colours.pcx", "colours300.ppm", false},
                      Seed{"imagemagick_32bit_16colours.pcx", "colours16.ppm", true}),
    [](const auto& info) {
        // gtest accepts no dots in these names and needs them to be unique:
        // ppmtopcx_1bit_1plane.pcx becomes ppmtopcx1bit1plane.
        std::string name = info.param.pcx;
        name = name.substr(0, name.find('.'));
        std::erase(name, '_');
        return name;
    });

}  // namespace
}  // namespace plim::test
