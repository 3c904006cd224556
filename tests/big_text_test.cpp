// The big-letter renderer: the pixel-square arithmetic, the strokes of each style, and whole
// letters drawn on the headless host and compared with pictures made from the font's bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "letters/big_text.h"
#include "letters/glyph_drawing.h"
#include "letters/glyph_grid.h"
#include "letters/pixel_square.h"
#include "letters/stroke_style.h"
#include "platform/font.h"
#include "platform/machine.h"
#include "services/services.h"

namespace plim::letters {
namespace {

using platform::Framebuffer;
using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::Nanoseconds;
using services::Services;

// One request costs exactly a millisecond of emulated time.
constexpr std::int64_t kRequestsPerSecond = 1000;
constexpr Nanoseconds kRequestCost = platform::kNanosecondsPerSecond / kRequestsPerSecond;

// A machine on the headless host with the screen set up as the game sets it up: the graphics
// mode and the window (0, 0)-(640, 480).
struct HeadlessScreen {
    // Runs `body` and gives the emulated time it took.
    Nanoseconds run(const std::function<void(Services&)>& body) {
        headless::HeadlessHost host({}, {}, nullptr);
        Nanoseconds elapsed = 0;
        const int exit_code = services::run_program(
            machine, host,
            [&](Services& system) {
                system.screen.set_graphics_mode();
                system.screen.set_window({0, 0}, {640, 480});
                const Nanoseconds start = system.runtime.now();
                body(system);
                elapsed = system.runtime.now() - start;
            },
            kRequestsPerSecond);
        EXPECT_EQ(exit_code, 0) << "the program ended on a run-time error";
        return elapsed;
    }

    const Framebuffer& pixels() const { return machine.vga.framebuffer(); }

    platform::Machine machine;
};

Framebuffer draw_big_text(std::string_view text, Lettering lettering, TextCorner corner) {
    HeadlessScreen screen;
    screen.run([&](Services& system) { DrawBigText(system, text, lettering, corner); });
    return screen.pixels();
}

// The window puts whole logical x on pixel x below 320 and on x - 1 from 320 on, and whole
// logical y on pixel y up to 240 and on y - 1 below that.
int screen_x(int x) {
    return x < 320 ? x : x - 1;
}
int screen_y(int y) {
    return y <= 240 ? y : y - 1;
}

using Art = std::vector<std::string>;

// The disc of a title letter's font pixel: radius 3 at scale 6.
constexpr const char* kDiscAtScale6 = "..###..|.#####.|#######|#######|#######|.#####.|..###..";

// Rows split by '|'.
Art art_of(std::string_view rows) {
    Art art;
    for (std::size_t start = 0; start <= rows.size();) {
        const std::size_t end = std::min(rows.find('|', start), rows.size());
        art.emplace_back(rows.substr(start, end - start));
        start = end + 1;
    }
    return art;
}

// An expected screen, painted in pixels.
class Picture {
  public:
    void set(int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
            pixels_[static_cast<std::size_t>(y * kScreenWidth + x)] = colour;
        }
    }
    // Both corners included.
    void fill(int x0, int y0, int x1, int y1, std::uint8_t colour) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                set(x, y, colour);
            }
        }
    }
    // `art` rows from the top, '#' for a painted pixel, its first character at (left, top).
    void draw(int left, int top, const Art& art, std::uint8_t colour) {
        for (std::size_t row = 0; row < art.size(); ++row) {
            for (std::size_t column = 0; column < art[row].size(); ++column) {
                if (art[row][column] == '#') {
                    set(left + static_cast<int>(column), top + static_cast<int>(row), colour);
                }
            }
        }
    }
    const Framebuffer& pixels() const { return pixels_; }

  private:
    Framebuffer pixels_{};
};

bool font_bit(unsigned char ch, int column, int row) {
    return (platform::kFont8x16[ch][static_cast<std::size_t>(row)] >> (7 - column)) & 1;
}

// Calls `lit_sample(x0, y0)` with the logical top-left corner of every lit font pixel of `text`
// drawn from (left, top) at a whole `scale`.
void for_each_lit_sample(std::string_view text, int scale, int left, int top,
                         const std::function<void(int, int)>& lit_sample) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int pen_x = left + static_cast<int>(i) * 8 * scale;
        for (int column = 0; column < 8; ++column) {
            for (int row = 0; row < 16; ++row) {
                if (font_bit(static_cast<unsigned char>(text[i]), column, row)) {
                    lit_sample(pen_x + column * scale, top + row * scale);
                }
            }
        }
    }
}

// Style 1: every lit font pixel a filled square of side `scale`, both edges included.
Picture filled_squares(std::string_view text, int scale, int left, int top, std::uint8_t colour) {
    Picture picture;
    for_each_lit_sample(text, scale, left, top, [&](int x0, int y0) {
        picture.fill(screen_x(x0), screen_y(y0), screen_x(x0 + scale), screen_y(y0 + scale),
                     colour);
    });
    return picture;
}

::testing::AssertionResult SamePicture(const Framebuffer& actual, const Framebuffer& expected) {
    int differences = 0;
    std::ostringstream first;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const auto at = static_cast<std::size_t>(y * kScreenWidth + x);
            if (actual[at] == expected[at]) {
                continue;
            }
            if (++differences <= 6) {
                first << " (" << x << ", " << y << ") is " << int{actual[at]} << " not "
                      << int{expected[at]} << ";";
            }
        }
    }
    if (differences == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differences << " pixels differ:" << first.str();
}

// --- The pixel square -------------------------------------------------------------------------

struct SpanCase {
    float scale;
    float index;
    float origin;
    Span expected;
};

TEST(PixelSquare, SpanIsScaledIndexPlusOriginWithItsRoundedHalvedMiddle) {
    const SpanCase cases[] = {
        {5, 0, 20, {20, 25, 22}},        // 45 halved toward zero
        {5, 0, 21, {21, 26, 23}},        // 47 halved toward zero, not 23.5 rounded
        {5, 0, -25, {-25, -20, -22}},    // -45 halved toward zero, not down
        {1.5f, 0, 21, {21, 22.5f, 22}},  // the sum 43.5 rounds to 44 before it is halved
        {2, 3, 431, {437, 439, 438}},    // the score line: column 3 of the second character
        {2, 5, 440, {450, 452, 451}},    // and row 5
        {6, 7, 100, {142, 148, 145}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(span_of(c.scale, c.index, c.origin), c.expected)
            << "scale " << c.scale << ", index " << c.index << ", origin " << c.origin;
    }
}

TEST(PixelSquare, RadiusIsTheRoundedScaleHalvedTowardZero) {
    const std::pair<float, float> cases[] = {{6, 3}, {5, 2},    {3, 1},    {7, 3},  {2, 1},
                                             {1, 0}, {0.4f, 0}, {7.6f, 4}, {-5, -2}};
    for (const auto& [scale, radius] : cases) {
        EXPECT_EQ(circle_radius(scale), radius) << "scale " << scale;
    }
}

TEST(StrokeStyleNumber, OnlyTheWholeNumbersOneToFifteenAreStyles) {
    for (const float style : {0.0f, 16.0f, 2.5f, -1.0f, 1.0000001f, 14.999999f}) {
        EXPECT_EQ(stroke_style_of(style), std::nullopt) << style;
    }
    EXPECT_EQ(stroke_style_of(1), StrokeStyle::FilledSquare);
    EXPECT_EQ(stroke_style_of(12), StrokeStyle::Disc);
    EXPECT_EQ(stroke_style_of(15), StrokeStyle::Triangle);
}

// --- The strokes of one glyph, drawn from a grid ----------------------------------------------

// What drawing a grid left on the screen, and how many requests it made.
struct Drawing {
    Framebuffer pixels{};
    std::int64_t requests = 0;
};

// Draws `grid` so that the square of sample (column, row) has its top-left corner at
// (square_left, square_top).
Drawing draw_grid(const GlyphGrid& grid, StrokeStyle style, float scale, int column, int row,
                  int square_left, int square_top) {
    HeadlessScreen screen;
    const GlyphPlacement placement{scale, square_left - scale * static_cast<float>(column),
                                   square_top - scale * static_cast<float>(row)};
    const Nanoseconds elapsed = screen.run(
        [&](Services& system) { draw_glyph(system.screen, grid, placement, style, 14); });
    return {screen.pixels(), elapsed / kRequestCost};
}

struct SingleSampleCase {
    const char* name;
    StrokeStyle style;
    float scale;
    std::int64_t requests;  // one a stroke
    const char* art;        // the square from (x0, y0) to (x1, y1), rows split by '|'
};

void PrintTo(const SingleSampleCase& c, std::ostream* out) {
    *out << c.name;
}

class SingleSample : public ::testing::TestWithParam<SingleSampleCase> {};

TEST_P(SingleSample, DrawsTheStyleInItsSquare) {
    const auto& c = GetParam();
    GlyphGrid grid;
    grid.set(3, 5, 15);
    Picture expected;
    expected.draw(40, 40, art_of(c.art), 14);
    const Drawing drawn = draw_grid(grid, c.style, c.scale, 3, 5, 40, 40);
    EXPECT_TRUE(SamePicture(drawn.pixels, expected.pixels()));
    EXPECT_EQ(drawn.requests, c.requests);
}

using enum StrokeStyle;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Styles, SingleSample, ::testing::Values(
    SingleSampleCase{"FilledSquare", FilledSquare, 4, 1, "#####|#####|#####|#####|#####"},
    SingleSampleCase{"SquareOutline", SquareOutline, 4, 1, "#####|#...#|#...#|#...#|#####"},
    SingleSampleCase{"FallingDiagonal", FallingDiagonal, 4, 1, "#....|.#...|..#..|...#.|....#"},
    SingleSampleCase{"RisingDiagonal", RisingDiagonal, 4, 1, "....#|...#.|..#..|.#...|#...."},
    SingleSampleCase{"VerticalBar", VerticalBar, 4, 1, "..#..|..#..|..#..|..#..|..#.."},
    SingleSampleCase{"HorizontalBar", HorizontalBar, 4, 1, ".....|.....|#####|.....|....."},
    SingleSampleCase{"Cross", Cross, 4, 2, "..#..|..#..|#####|..#..|..#.."},
    SingleSampleCase{"DiagonalCross", DiagonalCross, 4, 2, "#...#|.#.#.|..#..|.#.#.|#...#"},
    // Alone, a sample has all four outline edges, no skeleton line and both lower-right edges.
    SingleSampleCase{"GlyphOutline", GlyphOutline, 4, 4, "#####|#...#|#...#|#...#|#####"},
    SingleSampleCase{"Skeleton", Skeleton, 4, 0, ".....|.....|.....|.....|....."},
    SingleSampleCase{"LowerRightEdges", LowerRightEdges, 4, 3, "....#|....#|....#|....#|#####"},
    SingleSampleCase{"Circle", Circle, 4, 1, ".###.|#...#|#...#|#...#|.###."},
    SingleSampleCase{"Disc", Disc, 4, 2, ".###.|#####|#####|#####|.###."},
    SingleSampleCase{"DiscAtScale6", Disc, 6, 2, kDiscAtScale6},
    // At scale 1 the radius is 0: the circle is its centre, the square's top-left pixel.
    SingleSampleCase{"CircleAtScale1", Circle, 1, 1, "#.|.."},
    SingleSampleCase{"DiscAtScale1", Disc, 1, 2, "#.|.."},
    SingleSampleCase{"InsetSquare", InsetSquare, 4, 1, ".....|.###.|.###.|.###.|....."},
    // At scale 2 the inset corners meet in one point; at scale 1 they cross over, and the box
    // between them is filled.
    SingleSampleCase{"InsetSquareAtScale2", InsetSquare, 2, 1, "...|.#.|..."},
    SingleSampleCase{"InsetSquareAtScale1", InsetSquare, 1, 1, "##|##"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(GlyphStrokes, TriangleRunsItsLinesOnFromTheLastPoint) {
    GlyphGrid grid;
    grid.set(3, 5, 15);
    HeadlessScreen reference;
    reference.run([](Services& system) {
        auto& screen = system.screen;
        screen.line({40, 46}, {43, 40}, 14);  // bottom-left to the top midpoint
        screen.line({43, 40}, {46, 46}, 14);  // on to bottom-right
        screen.line({46, 46}, {40, 46}, 14);  // back to bottom-left
        screen.line({40, 40}, {46, 40}, 14);  // the top edge
    });
    const Drawing drawn = draw_grid(grid, Triangle, 6, 3, 5, 40, 40);
    EXPECT_TRUE(SamePicture(drawn.pixels, reference.pixels()));
    EXPECT_EQ(drawn.requests, 4);
}

// Any entry but 0 is lit, even the -1 of a pixel off the screen.
TEST(GlyphStrokes, NeighbourStylesOnATwoByTwoBlock) {
    GlyphGrid grid;
    grid.set(3, 5, 15);
    grid.set(4, 5, 1);
    grid.set(3, 6, 7);
    grid.set(4, 6, -1);
    struct Case {
        StrokeStyle style;
        std::int64_t requests;
        const char* art;
    };
    // clang-format off
    const Case cases[] = {
        // The block's outline, without the edges that the samples share: two edges a sample.
        {GlyphOutline, 8,    "#########|"
                             "#.......#|"
                             "#.......#|"
                             "#.......#|"
                             "#.......#|"
                             "#.......#|"
                             "#.......#|"
                             "#.......#|"
                             "#########"},
        // Each centre joined to the shared midpoints and, across the diagonal, the shared corner.
        {Skeleton, 12,       ".........|"
                             ".........|"
                             "..#####..|"
                             "..##.##..|"
                             "..#.#.#..|"
                             "..##.##..|"
                             "..#####..|"
                             ".........|"
                             "........."},
        // The lone bottom-right pixels fall on edges; they show only as requests: the top-right
        // and bottom-left samples have one each, the bottom-right sample its edges and a pixel.
        {LowerRightEdges, 7, "........#|"
                             "........#|"
                             "........#|"
                             "........#|"
                             "........#|"
                             "........#|"
                             "........#|"
                             "........#|"
                             "#########"},
    };
    // clang-format on
    for (const auto& c : cases) {
        Picture expected;
        expected.draw(40, 40, art_of(c.art), 14);
        const Drawing drawn = draw_grid(grid, c.style, 4, 3, 5, 40, 40);
        EXPECT_TRUE(SamePicture(drawn.pixels, expected.pixels()))
            << "style " << static_cast<int>(c.style);
        EXPECT_EQ(drawn.requests, c.requests) << "style " << static_cast<int>(c.style);
    }
}

// Every sample of the cell lit: only the grid's border is unlit, so only the edges that face out
// of the cell may be drawn, and no skeleton line may leave it.
TEST(GlyphStrokes, NeighboursOutsideTheCellCountAsUnlit) {
    GlyphGrid grid;
    for (int column = 0; column < GlyphGrid::kColumns; ++column) {
        for (int row = 0; row < GlyphGrid::kRows; ++row) {
            grid.set(column, row, 15);
        }
    }
    constexpr int kLeft = 40;
    constexpr int kTop = 40;
    constexpr int kRight = kLeft + 8 * 4;
    constexpr int kBottom = kTop + 16 * 4;

    Picture outline;
    outline.fill(kLeft, kTop, kRight, kTop, 14);
    outline.fill(kLeft, kBottom, kRight, kBottom, 14);
    outline.fill(kLeft, kTop, kLeft, kBottom, 14);
    outline.fill(kRight, kTop, kRight, kBottom, 14);

    Picture lower_right;
    lower_right.fill(kLeft, kBottom, kRight, kBottom, 14);
    lower_right.fill(kRight, kTop, kRight, kBottom, 14);

    // The lattice of the centres, 4 apart, with both diagonals of every cell of it.
    Picture skeleton;
    const int first_x = kLeft + 2;
    const int first_y = kTop + 2;
    const int last_x = kRight - 2;
    const int last_y = kBottom - 2;
    for (int column = 0; column < 8; ++column) {
        skeleton.fill(first_x + 4 * column, first_y, first_x + 4 * column, last_y, 14);
    }
    for (int row = 0; row < 16; ++row) {
        skeleton.fill(first_x, first_y + 4 * row, last_x, first_y + 4 * row, 14);
    }
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 15; ++row) {
            for (int step = 0; step <= 4; ++step) {
                const int x = first_x + 4 * column;
                const int y = first_y + 4 * row;
                skeleton.set(x + step, y + step, 14);
                skeleton.set(x + 4 - step, y + step, 14);
            }
        }
    }

    EXPECT_TRUE(
        SamePicture(draw_grid(grid, GlyphOutline, 4, 0, 0, kLeft, kTop).pixels, outline.pixels()));
    EXPECT_TRUE(SamePicture(draw_grid(grid, LowerRightEdges, 4, 0, 0, kLeft, kTop).pixels,
                            lower_right.pixels()));
    EXPECT_TRUE(
        SamePicture(draw_grid(grid, Skeleton, 4, 0, 0, kLeft, kTop).pixels, skeleton.pixels()));
}

// --- Whole letters ------------------------------------------------------------------------------

TEST(BigText, ScoreLineIsFilledSquaresOfItsFontPixels) {
    EXPECT_TRUE(SamePicture(draw_big_text("Score  150", {.scale = 2, .colour = 15, .style = 1},
                                          {.left = 415, .top = 440}),
                            filled_squares("Score  150", 2, 415, 440, 15).pixels()));
}

TEST(BigText, TitleLetterIsFilledDiscs) {
    const Art disc = art_of(kDiscAtScale6);
    Picture expected;
    for_each_lit_sample("Z", 6, 40, 20, [&](int x0, int y0) { expected.draw(x0, y0, disc, 5); });
    EXPECT_TRUE(SamePicture(
        draw_big_text("Z", {.scale = 6, .colour = 5, .style = 12}, {.left = 40, .top = 20}),
        expected.pixels()));
}

TEST(BigText, BlankDrawsNothingButMovesThePenOn) {
    EXPECT_TRUE(SamePicture(
        draw_big_text(" ", {.scale = 3, .colour = 15, .style = 1}, {.left = 20, .top = 50}),
        Picture{}.pixels()));
    EXPECT_TRUE(SamePicture(
        draw_big_text(" A", {.scale = 3, .colour = 15, .style = 1}, {.left = 20, .top = 50}),
        draw_big_text("A", {.scale = 3, .colour = 15, .style = 1},
                      {.left = 20 + 8 * 3, .top = 50})));
}

// Every character costs a cursor move, a print and 128 pixel reads whatever it draws; the call
// adds the text colour, the closing cursor move and blank, and the palette reset.
constexpr Nanoseconds undrawn_cost(std::size_t characters) {
    return static_cast<Nanoseconds>(1 + 130 * characters + 3) * kRequestCost;
}

TEST(BigText, StyleOutsideOneToFifteenStillPrintsAndSamplesEveryCharacter) {
    struct Case {
        std::string_view text;
        float style;
    };
    const Case cases[] = {{"AB", 0}, {"AB", 16}, {"AB", 2.5f}, {"AB", -1}, {"", 1}, {"  ", 1}};
    for (const auto& [text, style] : cases) {
        HeadlessScreen screen;
        const Nanoseconds elapsed = screen.run([&](Services& system) {
            DrawBigText(system, text, {.scale = 6, .colour = 15, .style = style},
                        {.left = 100, .top = 100});
        });
        EXPECT_TRUE(SamePicture(screen.pixels(), Picture{}.pixels()))
            << "'" << text << "' in style " << style;
        EXPECT_EQ(elapsed, undrawn_cost(text.size())) << "'" << text << "' in style " << style;
    }
}

// Strokes drawn over the top-left cell do not disturb the samples, which are all read first; the
// next character's print and the closing blank take back what lands in the cell.
TEST(BigText, LettersOverTheCornerCellLoseOnlyThePixelsInIt) {
    Picture expected = filled_squares("TT", 2, 0, 0, 4);
    expected.fill(0, 0, 7, 15, 0);
    EXPECT_TRUE(SamePicture(
        draw_big_text("TT", {.scale = 2, .colour = 4, .style = 1}, {.left = 0, .top = 0}),
        expected.pixels()));
}

TEST(BigText, LeavesTheCornerCellBlankTheTextColour15AndTheStandardPalette) {
    for (const std::string_view text : {"", "Go"}) {
        HeadlessScreen screen;
        int text_colour_after = 0;
        screen.run([&](Services& system) {
            system.screen.line({0, 0}, {20, 20}, 4, services::LineKind::FilledBox);
            system.screen.set_text_colour(9);
            system.screen.locate(10, 10);
            // As a picture viewer leaves the palette.
            system.runtime.machine().vga.set_palette_entry(3, {1, 2, 3});
            DrawBigText(system, text, {.scale = 2, .colour = 15, .style = 1},
                        {.left = 300, .top = 300});
            text_colour_after = system.runtime.text_colour();
        });
        const auto& vga = screen.machine.vga;
        for (int y = 0; y <= 20; ++y) {
            for (int x = 0; x <= 20; ++x) {
                const int expected = (x < 8 && y < 16) ? 0 : 4;
                ASSERT_EQ(vga.pixel(x, y), expected)
                    << "(" << x << ", " << y << ") for '" << text << "'";
            }
        }
        EXPECT_EQ(text_colour_after, 15) << text;
        EXPECT_EQ(vga.cursor(), (platform::TextCursor{2, 1})) << text;
        EXPECT_EQ(vga.palette(), platform::kStandardPalette) << text;
    }
}

TEST(BigText, StrokeColourIsTheColourRoundedHalfToEven) {
    // Above 15 and -1 (the current colour, which the renderer has set to 15) are the screen's.
    const std::pair<float, std::uint8_t> cases[] = {
        {12.5f, 12}, {13.5f, 14}, {4.4f, 4}, {20, 15}, {-1, 15}};
    for (const auto& [colour, expected] : cases) {
        EXPECT_TRUE(SamePicture(
            draw_big_text(".", {.scale = 3, .colour = colour, .style = 1}, {.left = 60, .top = 60}),
            filled_squares(".", 3, 60, 60, expected).pixels()))
            << "colour " << colour;
    }
}

TEST(BigText, ClipsAtTheRightEdgeWithoutWrapping) {
    // "M" runs over the right edge; "W" starts beyond it and leaves no trace anywhere.
    EXPECT_TRUE(SamePicture(
        draw_big_text("MW", {.scale = 6, .colour = 10, .style = 1}, {.left = 600, .top = 20}),
        filled_squares("M", 6, 600, 20, 10).pixels()));
}

}  // namespace
}  // namespace plim::letters
