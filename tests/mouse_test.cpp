// The mouse routines: the six built-in pointer shapes and their hot spots, the shape number's low
// three bits, and the arrow as the player sees it over the board.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "fixture.h"
#include "platform/frame.h"
#include "services/mouse.h"

namespace plim::test {
namespace {

using platform::Framebuffer;
using platform::kScreenWidth;
using platform::PointerPosition;
using platform::PointerShape;

// Differs from 0 and 15, the two colours the arrow draws, so an untouched pixel can't be mistaken
// for a drawn one.
constexpr std::uint8_t kGrey = 7;

// The arrow over a grey screen, from its top-left pixel: '.' the screen shows through, 'B' black,
// 'W' white.
constexpr std::array<std::string_view, 16> kArrow = {
    ".BB.............",  //
    ".BWB............",  //
    ".BWWB...........",  //
    ".BWWWB..........",  //
    ".BWWWWB.........",  //
    ".BWWWWWB........",  //
    ".BWWWWWWB.......",  //
    ".BWWWWWWWB......",  //
    ".BWWWWWWWWB.....",  //
    ".BWWWWWWWWWB....",  //
    ".BWWWWWWBBBBB...",  //
    ".BWBBBWWB.......",  //
    ".BBB.BWWB.......",  //
    ".B....BWWB......",  //
    "......BWWB......",  //
    ".......BBB......",  //
};

// Rows are stored one after another, kScreenWidth pixels each. Nothing checks x and y, so callers
// must stay on the screen.
std::uint8_t at(const Framebuffer& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
}

Framebuffer grey_screen() {
    Framebuffer pixels{};
    pixels.fill(kGrey);
    return pixels;
}

// The shape that the driver holds after the program asks for `shape` over a fresh driver.
PointerShape shape_after_request(std::int16_t shape) {
    Bench bench;
    bench.run([&](services::Services& system) { system.mouse.MouseSetPointerShape(shape); });
    return bench.machine.mouse.shape();
}

TEST(PointerShapes, HaveTheirHotSpots) {
    // Each pair is column, then row, counted from the image's top-left pixel. A row of -1 lies
    // above the image, so shape 1 is drawn wholly below the position it points at.
    constexpr std::array<std::pair<int, int>, services::kPointerShapeCount> kHotSpots = {
        {{0, 0}, {1, -1}, {4, 0}, {7, 7}, {7, 7}, {9, 5}}};
    for (std::size_t i = 0; i < kHotSpots.size(); ++i) {
        EXPECT_EQ(services::kPointerShapes[i].hot_spot_column, kHotSpots[i].first) << "shape " << i;
        EXPECT_EQ(services::kPointerShapes[i].hot_spot_row, kHotSpots[i].second) << "shape " << i;
    }
}

TEST(PointerShapes, TheArrowIsWhiteWithABlackOutlineFromColumnOne) {
    Framebuffer pixels = grey_screen();
    // Far enough from the edges for the whole image to fit: columns 99 to 114 and rows 201 to 216.
    const PointerPosition at_position{100, 200};
    platform::compose_pointer(pixels, services::kPointerShapes[1], at_position);
    // The hot spot (1, -1) puts the image's top-left pixel at (x - 1, y + 1).
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const char expected =
                kArrow[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const std::uint8_t colour = expected == 'B' ? 0 : expected == 'W' ? 15 : kGrey;
            EXPECT_EQ(at(pixels, at_position.x - 1 + column, at_position.y + 1 + row), colour)
                << "row " << row << ", column " << column;
        }
    }
}

TEST(PointerShapes, TheArrowLeavesTheRowOfItsPositionToTheScreen) {
    // What the hit test relies on: the pixel at the pointer's position, and all of its row, show
    // the screen; the tip sits just below.
    Framebuffer pixels{};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The values run from 1 to 13, never 0 or 15, so any pixel the arrow draws differs from
        // what was there. Neighbours in a row differ too, which would reveal a shifted copy.
        pixels[i] = static_cast<std::uint8_t>(i % 13 + 1);
    }
    // Composing draws into the buffer it is given, so the untouched screen must be copied first.
    const Framebuffer screen = pixels;
    const PointerPosition position{320, 240};
    platform::compose_pointer(pixels, services::kPointerShapes[1], position);
    // From 318 to 336, a little beyond both sides of the image, which covers columns 319 to 334.
    for (int x = position.x - 2; x <= position.x + 16; ++x) {
        EXPECT_EQ(at(pixels, x, position.y), at(screen, x, position.y)) << "x " << x;
    }
    // Column 319 holds the image's column 0, which is transparent in each row of kArrow. The range
    // takes in the 16 image rows, 241 to 256, and one more at either end.
    for (int y = position.y; y <= position.y + 17; ++y) {
        EXPECT_EQ(at(pixels, position.x - 1, y), at(screen, position.x - 1, y)) << "y " << y;
    }
    // The tip: the two black pixels of the image's top row, its columns 1 and 2, land at x 320 and
    // 321.
    EXPECT_EQ(at(pixels, position.x, position.y + 1), 0);
    EXPECT_EQ(at(pixels, position.x + 1, position.y + 1), 0);
}

TEST(MouseSetPointerShape, OnlyTheLowThreeBitsSelectTheShape) {
    struct Case {
        std::int16_t requested;
        std::size_t entry;
    };
    // Negative numbers count in two's complement: -8 ends in binary 000 and gives 0, -3 ends in
    // 101 and gives 5. 32765 also ends in 101.
    const Case cases[] = {{0, 0}, {1, 1}, {5, 5}, {9, 1}, {-8, 0}, {-3, 5}, {32765, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(shape_after_request(c.requested), services::kPointerShapes[c.entry])
            << "shape number " << c.requested;
    }
}

TEST(MouseSetPointerShape, SixAndSevenLeaveThePointerAsItIs) {
    // The low three bits of 15 and -1 are 7, those of -2 are 6.
    for (const std::int16_t requested : {6, 7, 15, -1, -2}) {
        Bench bench;
        bench.run([&](services::Services& system) {
            // A shape other than the default comes first, so that keeping it can be told from a
            // reset to the default.
            system.mouse.MouseSetPointerShape(3);
            system.mouse.MouseSetPointerShape(requested);
        });
        EXPECT_EQ(bench.machine.mouse.shape(), services::kPointerShapes[3])
            << "shape number " << requested;
    }
    EXPECT_EQ(shape_after_request(6), platform::kDefaultPointer);
}

TEST(MouseRoutines, ShowHideAndPositionReachTheDriver) {
    Bench bench(with_script("0.001 move 17 400\n"));
    std::int16_t x = 0;
    std::int16_t y = 0;
    // Both flags start as the opposite of what is expected, so they pass only if the program
    // really set them.
    bool shown_after_show = false;
    bool shown_after_hide = true;
    bench.run([&](services::Services& system) {
        system.mouse.MouseShow();
        shown_after_show = system.runtime.machine().mouse.visible();
        system.mouse.MouseHide();
        shown_after_hide = system.runtime.machine().mouse.visible();
        // The scripted move comes at 1 ms, so emulated time must pass that point before the
        // position is read.
        system.runtime.wait(test::milliseconds(2), platform::Wake::AtDeadline);
        system.mouse.MouseGetPosition(x, y);  // also while hidden
    });
    EXPECT_TRUE(shown_after_show);
    EXPECT_FALSE(shown_after_hide);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 400);
}

TEST(MouseRoutines, EachIsOneRequest) {
    Bench bench;
    platform::Nanoseconds spent = 0;
    bench.run([&](services::Services& system) {
        // Read inside the program, so that time spent before its first mouse call doesn't count.
        const auto start = system.runtime.now();
        std::int16_t x = 0;
        std::int16_t y = 0;
        system.mouse.MouseShow();
        system.mouse.MouseHide();
        system.mouse.MouseGetPosition(x, y);
        system.mouse.MouseSetPointerShape(1);
        spent = system.runtime.now() - start;
    });
    EXPECT_EQ(spent, 4 * kRequestCost);
}

}  // namespace
}  // namespace plim::test
