// The game's two pictures as the build draws them: the board and the plim fit the way the game
// captures and stamps them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/directory_disk.h"
#include "fixture.h"
#include "game/board.h"
#include "game/hole_layout.h"
#include "platform/pcx_decoder.h"

namespace plim::test {
namespace {

using platform::IndexedPicture;

const std::filesystem::path kDataDirectory = PLIM_TEST_DATA_DIR;

using Pixel = services::PixelPoint;
using game::pixel_of;

// Where the game stamps each hole's sprite, in pixels, holes 1 to 12.
const game::HolePixels kHoleStamps = game::hole_stamp_pixels();
const Pixel kHoleCapture = pixel_of(game::kHoleCapture.first);
// The capture's last corner belongs to it, hence the + 1 in this and the other sizes: columns 10
// to 19 would be 10 wide.
const auto kHoleWidth = pixel_of(game::kHoleCapture.last).x - kHoleCapture.x + 1;
const auto kHoleHeight = pixel_of(game::kHoleCapture.last).y - kHoleCapture.y + 1;
constexpr Pixel kPlimOffset = {game::kPlimOffset.x, game::kPlimOffset.y};
// From the hole's stamp point.
constexpr Pixel kTestPoint = {game::kTestPointOffset.x, game::kTestPointOffset.y};
const auto kPlimWidth =
    pixel_of(game::kPlimCapture.last).x - pixel_of(game::kPlimCapture.first).x + 1;
const auto kPlimHeight =
    pixel_of(game::kPlimCapture.last).y - pixel_of(game::kPlimCapture.first).y + 1;
constexpr int kPlimTop = 392;  // in HAPPY.PCX
constexpr std::uint8_t kPlimColour = game::kPlimColour;
constexpr int kStripTop = 430;

IndexedPicture load(const char* name) {
    std::ifstream in(kDataDirectory / name, std::ios::binary);
    // Stream buffer iterators take every byte as it is, whereas formatted reading would skip those
    // that look like white space.
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    auto result = platform::decode_pcx(bytes);
    if (const auto* problem = std::get_if<platform::PcxProblem>(&result)) {
        // A picture that cannot be decoded fails the test and comes back empty.
        ADD_FAILURE() << name << ": " << problem->message;
        return {};
    }
    return std::get<IndexedPicture>(std::move(result));
}

class GamePictures : public ::testing::Test {
  protected:
    // Both pictures are decoded once and shared by all tests of the suite, which only read them.
    static void SetUpTestSuite() {
        board = std::make_unique<IndexedPicture>(load("GRID4.PCX"));
        happy = std::make_unique<IndexedPicture>(load("HAPPY.PCX"));
    }
    static void TearDownTestSuite() {
        board.reset();
        happy.reset();
    }
    // Takes coordinates within the sprite, (0, 0) being its top-left pixel, and adds the row where
    // the plim starts in the picture.
    static std::uint8_t plim(int x, int y) { return happy->at(x, kPlimTop + y); }
    // Like plim(), but within the hole captured from the board.
    static std::uint8_t hole_sprite(int x, int y) {
        return board->at(kHoleCapture.x + x, kHoleCapture.y + y);
    }

    static std::unique_ptr<IndexedPicture> board;
    static std::unique_ptr<IndexedPicture> happy;
};

std::unique_ptr<IndexedPicture> GamePictures::board;
std::unique_ptr<IndexedPicture> GamePictures::happy;

TEST_F(GamePictures, FillTheScreenInTheStandardPalette) {
    for (const IndexedPicture* picture : {board.get(), happy.get()}) {
        EXPECT_EQ(picture->width, 640);
        EXPECT_EQ(picture->height, 480);
        EXPECT_EQ(picture->palette, platform::kStandardPalette);
    }
}

TEST_F(GamePictures, BoardHasNoPixelOfThePlimsColour) {
    EXPECT_EQ(std::count(board->pixels.begin(), board->pixels.end(), kPlimColour), 0);
}

TEST_F(GamePictures, HoleSpriteRestampsEveryOtherHoleUnseen) {
    // Starts at index 1, which is hole 2: hole 1 is left out because its stamp lands one row above
    // the place it was captured from.
    for (std::size_t hole = 1; hole < kHoleStamps.size(); ++hole) {
        for (int y = 0; y < kHoleHeight; ++y) {
            for (int x = 0; x < kHoleWidth; ++x) {
                ASSERT_EQ(board->at(kHoleStamps[hole].x + x, kHoleStamps[hole].y + y),
                          hole_sprite(x, y))
                    << "hole " << hole + 1 << " at " << x << "," << y;
            }
        }
    }
}

// The plim's AND stamp keeps colour 12 only over colours 12 to 15; the board has no 12, so every
// body pixel must land on 14 or 15: at each hole as the board shows it, and at hole 1 also after
// its first restamp, which moves it one row up.
TEST_F(GamePictures, PlimBodyLandsOnColours14Or15AtEveryHole) {
    // `under` gives the board's colour beneath a pixel of the sprite. An ASSERT that fails leaves
    // just this lambda, so the remaining holes are still checked.
    auto check = [&](const char* where, auto&& under) {
        for (int y = 0; y < kPlimHeight; ++y) {
            for (int x = 0; x < kPlimWidth; ++x) {
                if (plim(x, y) == kPlimColour) {
                    const std::uint8_t colour = under(x, y);
                    // In bits 12 is 1100, so 12 AND 14 and 12 AND 15 both stay 12, while over
                    // colour 10 (1010) the pixel would turn to 8.
                    ASSERT_TRUE(colour == 14 || colour == 15)
                        << where << ": colour " << int(colour) << " under " << x << "," << y;
                }
            }
        }
    };
    for (std::size_t hole = 0; hole < kHoleStamps.size(); ++hole) {
        const Pixel at = {kHoleStamps[hole].x + kPlimOffset.x, kHoleStamps[hole].y + kPlimOffset.y};
        check("board", [&](int x, int y) { return board->at(at.x + x, at.y + y); });
    }
    // The captured hole, read at the plim's offset, is what lies under the plim once the hole has
    // been stamped anew.
    check("restamped hole",
          [&](int x, int y) { return hole_sprite(kPlimOffset.x + x, kPlimOffset.y + y); });
}

// The glints of the plim's eyes and its shine are holes in the sprite, and its pink cheeks keep
// their colour only over white: all of them must land on the board's white.
TEST_F(GamePictures, PlimGlintsShineAndCheeksLandOnWhiteAtEveryHole) {
    // The sprite's white pixels that the creature encloses: those not reached from its edge.
    std::vector<bool> outside(kPlimWidth * kPlimHeight, false);
    // A flood fill with a stack of its own, started from all the edge pixels. It marks the white
    // around the creature; white left unmarked is enclosed by it.
    std::vector<Pixel> to_visit;
    for (int x = 0; x < kPlimWidth; ++x) {
        to_visit.push_back({x, 0});
        to_visit.push_back({x, kPlimHeight - 1});
    }
    for (int y = 0; y < kPlimHeight; ++y) {
        to_visit.push_back({0, y});
        to_visit.push_back({kPlimWidth - 1, y});
    }
    while (!to_visit.empty()) {
        const Pixel p = to_visit.back();
        to_visit.pop_back();
        // Neighbours are pushed unchecked and sorted out here. Pixels already marked are dropped
        // too, which makes the loop end.
        if (p.x < 0 || p.y < 0 || p.x >= kPlimWidth || p.y >= kPlimHeight ||
            outside[p.y * kPlimWidth + p.x] || plim(p.x, p.y) != 15) {
            continue;
        }
        outside[p.y * kPlimWidth + p.x] = true;
        // Only the four direct neighbours are followed, so the fill cannot slip through an outline
        // whose pixels touch at their corners.
        to_visit.insert(to_visit.end(),
                        {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
    }
    auto check = [&](const char* where, auto&& under) {
        int checked = 0;
        for (int y = 0; y < kPlimHeight; ++y) {
            for (int x = 0; x < kPlimWidth; ++x) {
                // A white sprite pixel is 15, and 15 AND a colour gives that colour, so the board
                // shows through. A cheek is 13: over 15 it stays 13, but over 14 it would become
                // 12.
                const bool enclosed_white = plim(x, y) == 15 && !outside[y * kPlimWidth + x];
                if (enclosed_white || plim(x, y) == 13) {
                    ++checked;
                    ASSERT_EQ(under(x, y), 15) << where << ": under " << x << "," << y;
                }
            }
        }
        // Guards against a check that passes because the sprite has hardly any such pixels to
        // test.
        EXPECT_GT(checked, 20) << "glints, shine and cheeks";
    };
    for (std::size_t hole = 0; hole < kHoleStamps.size(); ++hole) {
        const Pixel at = {kHoleStamps[hole].x + kPlimOffset.x, kHoleStamps[hole].y + kPlimOffset.y};
        check("board", [&](int x, int y) { return board->at(at.x + x, at.y + y); });
    }
    check("restamped hole",
          [&](int x, int y) { return hole_sprite(kPlimOffset.x + x, kPlimOffset.y + y); });
}

TEST_F(GamePictures, PlimShowsItsColourAtEveryHolesTestPoint) {
    // Both offsets are measured from the hole's stamp point, so their difference is the test point
    // within the sprite.
    const int x = kTestPoint.x - kPlimOffset.x;
    const int y = kTestPoint.y - kPlimOffset.y;
    EXPECT_EQ(plim(x, y), kPlimColour);
    for (const Pixel& stamp : kHoleStamps) {
        // The AND works out what the screen holds at that point after the plim has been stamped
        // over the board.
        EXPECT_EQ(plim(x, y) & board->at(stamp.x + kTestPoint.x, stamp.y + kTestPoint.y),
                  kPlimColour);
    }
}

// ANDing with 15 changes nothing, so a white border leaves the board around the plim as it was.
// The flood fill for the enclosed white also needs this border to start from.
TEST_F(GamePictures, PlimIsSurroundedByWhite) {
    for (int x = 0; x < kPlimWidth; ++x) {
        EXPECT_EQ(plim(x, 0), 15) << x;
        EXPECT_EQ(plim(x, kPlimHeight - 1), 15) << x;
    }
    for (int y = 0; y < kPlimHeight; ++y) {
        EXPECT_EQ(plim(0, y), 15) << y;
        EXPECT_EQ(plim(kPlimWidth - 1, y), 15) << y;
    }
}

TEST_F(GamePictures, StripForTimeBarAndScoreIsPlain) {
    // The strip's first pixel sets the colour which rows 430 to 479 must have throughout.
    const std::uint8_t calm = board->at(0, kStripTop);
    for (int y = kStripTop; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(board->at(x, y), calm) << x << "," << y;
        }
    }
}

// The game's own command lines, through the run-time's shell and the built-in viewer.
TEST_F(GamePictures, ViewerLeavesThemOnTheScreenAsTheGameAsksForThem) {
    BenchSetup setup;
    setup.machine.disk = std::make_shared<app::DirectoryDisk>(kDataDirectory);
    Bench bench(std::move(setup));
    platform::Framebuffer plim_screen{};
    bench.run([&](services::Services& system) {
        system.shell.run_command("PICEM /v:M /k /d:0,392 HAPPY.PCX");
        // Copied before the next command, which draws the board over the same screen.
        plim_screen = system.runtime.machine().vga.framebuffer();
        system.shell.run_command("PICEM /v:M /k  GRID4.PCX");
    });
    for (int y = 0; y < kPlimHeight; ++y) {
        for (int x = 0; x < kPlimWidth; ++x) {
            // The option /d:0,392 brings row 392 of the picture to the top of the screen, so
            // screen and sprite coordinates agree here.
            ASSERT_EQ(plim_screen[static_cast<std::size_t>(y * 640 + x)], plim(x, y));
        }
    }
    // Looked at after the program has ended, so mode and picture must outlast both the viewer and
    // the run.
    EXPECT_EQ(bench.machine.vga.mode(), platform::DisplayMode::Graphics640x480x16);
    EXPECT_TRUE(std::equal(board->pixels.begin(), board->pixels.end(),
                           bench.machine.vga.framebuffer().begin()));
}

}  // namespace
}  // namespace plim::test
