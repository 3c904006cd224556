// The board: where the sprites land at each hole, the test point, hole 0, and the tones.

#include "game/board.h"

#include <gtest/gtest.h>

#include "game_fixture.h"

namespace plim::game {
namespace {

using testing::run;

// Checks board drawing and sound by running the board functions on an emulated machine, then
// reading its pixels and recorded tone events. Placement tests swap in flat sprites with a marked
// corner, so single pixel reads show where each sprite landed. Hiding reads the test point before
// it stamps the hole sprite, and sounds the low tone only if a plim's colour was there; showing
// lays the plim sprite over the hole and sounds a tone set by the hole number. Two later tests
// load the real sprites and compare whole framebuffers instead.
struct HolePixels {
    int hole;
    int hole_x, hole_y;  // where the hole sprite's top-left pixel lands
    int plim_x, plim_y;  // where the plim sprite's top-left pixel lands
    int test_x, test_y;  // the pixel HidePlim reads for a plim
};

// These are framebuffer pixels, not logical coordinates. In each row the plim corner is the hole
// corner plus (9, 10) and the test point is the hole corner plus (45, 45): hole 1 gives (20, 57),
// (29, 67) and (65, 102). Below the middle of the screen a pixel row is one less than its logical
// y, so hole 10 at logical y 315 is listed as 314.
constexpr HolePixels kHolePixels[] = {
    {1, 20, 57, 29, 67, 65, 102},     {2, 174, 57, 183, 67, 219, 102},
    {3, 351, 57, 360, 67, 396, 102},  {4, 501, 57, 510, 67, 546, 102},
    {5, 19, 190, 28, 200, 64, 235},   {6, 174, 184, 183, 194, 219, 229},
    {7, 350, 186, 359, 196, 395, 231}, {8, 501, 186, 510, 196, 546, 231},
    {9, 21, 317, 30, 327, 66, 362},   {10, 172, 314, 181, 324, 217, 359},
    {11, 349, 315, 358, 325, 394, 360}, {12, 501, 314, 510, 324, 546, 359},
};

// A board whose sprites mark their own top-left pixel: the hole sprite is colour 3 with a 5 in the
// corner, the plim sprite 15 (transparent under AND) with a 0 in the corner. The screen is white.
void SetUpMarkedBoard(services::Services& system, Board& board) {
    SetUpScreen(system, board);
    board.holeSprite.store(111, 110, [](int x, int y) { return x == 0 && y == 0 ? 5 : 3; });
    // Under AND, 15 keeps what lies below (3 AND 15 is 3) and 0 clears it, so over the hole sprite
    // only the corner pixel changes.
    board.plimSprite.store(90, 88, [](int x, int y) { return x == 0 && y == 0 ? 0 : 15; });
    // White differs from both hole sprite colours, so a pixel just outside the sprite can be told
    // from one inside it.
    system.screen.line({0, 0}, {640, 480}, 15, services::LineKind::FilledBox);
}

TEST(Board, SpritesAndTestPointLandOnTheHolesPixels) {
    for (const HolePixels& expected : kHolePixels) {
        SCOPED_TRACE("hole " + std::to_string(expected.hole));
        const auto result = run([&](services::Services& system) {
            Board board;
            SetUpMarkedBoard(system, board);
            // Hiding comes first because it stamps the hole sprite, which would wipe out the
            // plim's mark if the order were reversed. The test point is still white here, so this
            // call is silent.
            HidePlim(system, board, static_cast<float>(expected.hole));
            ShowPlim(system, board, static_cast<float>(expected.hole));
            // A plim's colour at the test point makes the next hide sound the low tone.
            system.screen.set_pixel({static_cast<double>(expected.test_x) + 0.25,
                                     static_cast<double>(expected.test_y) + 0.25},
                                    12);
        }, testing::without_pictures());
        const auto& vga = result.machine.vga;
        EXPECT_EQ(vga.pixel(expected.hole_x, expected.hole_y), 5);
        EXPECT_EQ(vga.pixel(expected.hole_x - 1, expected.hole_y), 15);
        EXPECT_EQ(vga.pixel(expected.hole_x, expected.hole_y - 1), 15);
        EXPECT_EQ(vga.pixel(expected.plim_x, expected.plim_y), 0);
        EXPECT_EQ(vga.pixel(expected.plim_x + 1, expected.plim_y), 3);
        EXPECT_EQ(vga.pixel(expected.plim_x - 1, expected.plim_y), 3);
        const auto tones = result.events("tone");
        // The single tone is the one from showing, with a pitch that rises by 10 per hole: 260 for
        // hole 1, 370 for hole 12.
        ASSERT_EQ(tones.size(), 1u);
        EXPECT_EQ(tones[0].number("f"), 10 * expected.hole + 250);
        EXPECT_EQ(tones[0].number("d"), 1);
    }
}

TEST(Board, TestPointIsReadAtTheHolesPlusFortyFive) {
    for (const HolePixels& expected : kHolePixels) {
        SCOPED_TRACE("hole " + std::to_string(expected.hole));
        const auto result = run([&](services::Services& system) {
            Board board;
            SetUpMarkedBoard(system, board);
            system.screen.set_pixel({0, 0}, 15);
            auto& vga = system.runtime.machine().vga;
            // Writing to the framebuffer directly bypasses the window's scaling, so exactly the
            // listed pixel is set. Had the hide read a neighbouring pixel, it would find white and
            // stay silent.
            vga.set_pixel(expected.test_x, expected.test_y, 12);
            HidePlim(system, board, static_cast<float>(expected.hole));  // a "plim": low tone
            HidePlim(system, board, static_cast<float>(expected.hole));  // now empty: silent
        }, testing::without_pictures());
        const auto tones = result.events("tone");
        ASSERT_EQ(tones.size(), 1u);
        EXPECT_EQ(tones[0].number("f"), 70);
        EXPECT_EQ(tones[0].fields.at("d"), "0.1");
    }
}

TEST(Board, HoleZeroStampsTheScreensTopLeftCorner) {
    const auto result = run([](services::Services& system) {
        Board board;
        SetUpMarkedBoard(system, board);
        system.runtime.machine().vga.set_pixel(45, 45, 12);
        HidePlim(system, board, 0);
    }, testing::without_pictures());
    const auto& vga = result.machine.vga;
    EXPECT_EQ(vga.pixel(0, 0), 5);
    // The hole sprite is 111 by 110, so from (0, 0) it covers x 0 to 110 and y 0 to 109. This is
    // its last pixel; the next two checks lie one step beyond it and must still be white.
    EXPECT_EQ(vga.pixel(110, 109), 3);
    EXPECT_EQ(vga.pixel(111, 109), 15);
    EXPECT_EQ(vga.pixel(110, 110), 15);
    EXPECT_EQ(result.events("tone").size(), 1u);
}

TEST(Board, ShowingTwiceChangesNothingMoreButSoundsAgain) {
    platform::Framebuffer once{};
    const auto first = run([&](services::Services& system) {
        Board board;
        SetUpScreen(system, board);
        LoadPlimSprite(system, board);
        LoadBoard(system, board);
        ShowPlim(system, board, 6);
        // The assignment copies the whole framebuffer, so the second show cannot alter this
        // snapshot.
        once = system.runtime.machine().vga.framebuffer();
        ShowPlim(system, board, 6);
    });
    // AND with the same sprite a second time gives the same result, so the picture stays equal
    // while the tone, 10 * 6 + 250 = 310, sounds twice.
    EXPECT_EQ(first.machine.vga.framebuffer(), once);
    const auto tones = first.events("tone");
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].number("f"), 310);
    EXPECT_EQ(tones[1].number("f"), 310);
}

TEST(Board, HidingAPlimRestoresTheBoardAndSoundsTheLowTone) {
    platform::Framebuffer board_only{};
    const auto result = run([&](services::Services& system) {
        Board board;
        SetUpScreen(system, board);
        LoadPlimSprite(system, board);
        LoadBoard(system, board);
        HidePlim(system, board, 10);  // empty: silent, and the restamp leaves the board as it was
        board_only = system.runtime.machine().vga.framebuffer();
        ShowPlim(system, board, 10);
        // Logical (217, 360) is the test point of hole 10. The real sprite must have the plim
        // colour there, or the hide that follows would be silent.
        EXPECT_EQ(system.screen.read_pixel({172 + 45, 315 + 45}), kPlimColour);
        HidePlim(system, board, 10);
    });
    EXPECT_EQ(result.machine.vga.framebuffer(), board_only);
    const auto tones = result.events("tone");
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].number("f"), 350);
    EXPECT_EQ(tones[1].number("f"), 70);
}

TEST(Board, HoleOutsideTheTableIsASubscriptError) {
    const auto result = run([](services::Services& system) {
        Board board;
        SetUpScreen(system, board);
        // The hole number is rounded, not truncated: 12.6 becomes 13, past the last hole, whereas
        // truncation would give the valid hole 12.
        ShowPlim(system, board, 12.6f);
    }, testing::without_pictures());
    // The run-time error ends the emulated program with exit code 1 and one error event, and the
    // test reads both from the result.
    EXPECT_EQ(result.exit_code, 1);
    const auto errors = result.events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].fields.at("msg"), "Subscript out of range");
}

}  // namespace
}  // namespace plim::game
