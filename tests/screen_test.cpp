// The screen services: the coordinate window, the drawing primitives with their corners, clipping
// and errors, the last point, colours, capture and stamp of image buffers, and printed text.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "fixture.h"
#include "platform/font.h"
#include "services/coordinate_window.h"
#include "services/screen.h"

namespace plim::services {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;
using test::Bench;

// Runs the screen services on an emulated machine and compares the resulting pixels, cursor,
// palette and errors with expected values. ScreenTest::draw sets graphics mode and the game's
// window before a test's drawing code, and the checks then read the machine's framebuffer
// directly. Drawing calls take logical coordinates while the checks use pixels; 640 logical units
// span 639 pixel steps, so an expected pixel is often one less than the coordinate drawn. Fills,
// captures and stamps are also held against plain pixel-by-pixel models. Loops over cases call
// fresh() so that one case's pixels and errors do not reach the next.
constexpr int kFailed = test::kErrorExit;

// The game's window: (0, 0) to (640, 480) over the whole screen.
const CoordinateWindow kGameWindow({0, 0}, {640, 480});

// A coordinate is scaled by 639/640 and rounded. 319 becomes 318.50.. and rounds back up to 319,
// while 320 becomes exactly 319.5 and is expected at 319.
TEST(CoordinateWindow, WholeXBelow320StaysThenLosesOne) {
    for (int x = 0; x <= 640; ++x) {
        const std::int64_t expected = x < 320 ? x : x - 1;
        EXPECT_EQ(kGameWindow.to_pixel({static_cast<double>(x), 0}).x, expected) << "x = " << x;
    }
}

// Here the scale is 479/480, and 240 becomes exactly 239.5 but is expected at 240. The half goes
// down in x and up in y, so a change to the order of the arithmetic or to the rounding can break
// one axis alone.
TEST(CoordinateWindow, WholeYUpTo240StaysThenLosesOne) {
    for (int y = 0; y <= 480; ++y) {
        const std::int64_t expected = y <= 240 ? y : y - 1;
        EXPECT_EQ(kGameWindow.to_pixel({0, static_cast<double>(y)}).y, expected) << "y = " << y;
    }
}

TEST(CoordinateWindow, RealsRoundToNearest) {
    struct Case {
        Point logical;
        PixelPoint pixel;
    };
    // The mapping does not clip: points beyond the edges give pixels such as -1 or 640, and it is
    // left to the drawing and reading calls to deal with them.
    const std::array<Case, 9> cases = {{
        {{0.5, 0.5}, {0, 0}},          // 0.499.. both ways
        {{0.6, 0.6}, {1, 1}},          // 0.599..
        {{-0.5, -0.5}, {0, 0}},        // still the first pixel
        {{-0.6, -0.6}, {-1, -1}},      // off the screen
        {{319.6, 240.4}, {319, 240}},  // 319.10.., 239.89..
        {{320.4, 240.6}, {320, 240}},  // 319.90.., 240.09..
        {{639.9, 479.9}, {639, 479}},
        {{640.4, 480.5}, {639, 479}},  // 639.40.., 479.49..
        {{640.6, 480.6}, {640, 480}},  // just off the far edges
    }};
    for (const auto& c : cases) {
        EXPECT_EQ(kGameWindow.to_pixel(c.logical), c.pixel)
            << "(" << c.logical.x << ", " << c.logical.y << ")";
    }
}

// A run that sets the game's mode and window, then draws.
class ScreenTest : public ::testing::Test {
  protected:
    // Returns the run's exit code: 0 when the body went through, kFailed when a service raised an
    // error. The body may set another window, which then holds for the rest of that run.
    int draw(const std::function<void(Screen&)>& body) {
        return bench->run([&](Services& s) {
            s.screen.set_graphics_mode();
            s.screen.set_window({0, 0}, {640, 480});
            body(s.screen);
        });
    }
    // Takes real pixel coordinates, not logical ones, so it checks the mapping instead of
    // repeating it.
    int pixel(int x, int y) const { return bench->machine.vga.pixel(x, y); }
    // How many pixels of the screen have the colour.
    int count(int colour) const {
        int n = 0;
        for (const auto value : bench->machine.vga.framebuffer()) {
            n += value == colour;
        }
        return n;
    }
    // An empty string means that no error was reported, which lets a table list good and bad cases
    // side by side.
    std::string error() const {
        const auto errors = bench->events_of<platform::ErrorEvent>();
        return errors.empty() ? "" : errors.front().message;
    }
    // Replaces the whole machine, so references into the old one, to its framebuffer for instance,
    // must not be kept across this call.
    void fresh() { bench = std::make_unique<Bench>(); }

    std::unique_ptr<Bench> bench = std::make_unique<Bench>();
};

TEST_F(ScreenTest, MappingAppliesToDrawingAndReading) {
    int read_back = 0;
    int read_off = 0;
    // (320, 241) becomes 319.5 and 240.498.., thus pixel (319, 240). The x of 640.6 becomes
    // 639.599.. and rounds to column 640, one past the last, where reading gives -1.
    ASSERT_EQ(draw([&](Screen& screen) {
                  screen.set_pixel({320, 241}, 9);
                  screen.set_pixel({640, 480}, 10);
                  read_back = screen.read_pixel({320, 241});
                  read_off = screen.read_pixel({640.6, 0});
              }),
              0);
    EXPECT_EQ(pixel(319, 240), 9);
    EXPECT_EQ(pixel(639, 479), 10);
    EXPECT_EQ(read_back, 9);
    EXPECT_EQ(read_off, -1);
}

TEST_F(ScreenTest, LineDrawsBothEndsInEitherDirection) {
    ASSERT_EQ(draw([](Screen& screen) {
                  screen.line({10, 10}, {20, 15}, 4);
                  screen.line({400, 300}, {330, 250}, 5);  // maps to (399, 299)-(329, 249)
                  screen.line({50, 100}, {50, 60}, 6);     // vertical, upward
              }),
              0);
    EXPECT_EQ(pixel(10, 10), 4);
    EXPECT_EQ(pixel(20, 15), 4);
    // The line spans columns 10 to 20, and being wider than it is high it has a single pixel in
    // each.
    EXPECT_EQ(count(4), 11);  // one pixel a column
    EXPECT_EQ(pixel(399, 299), 5);
    EXPECT_EQ(pixel(329, 249), 5);
    // The columns run from 329 to 399. Drawing from right to left must neither drop an end nor
    // count one twice.
    EXPECT_EQ(count(5), 71);
    EXPECT_EQ(pixel(50, 100), 6);
    EXPECT_EQ(pixel(50, 60), 6);
    // The longer extent is vertical here, so the pixels go by rows: 60 to 100, both included.
    EXPECT_EQ(count(6), 41);
}

TEST_F(ScreenTest, LineIsClippedToTheScreen) {
    ASSERT_EQ(draw([](Screen& screen) {
                  screen.line({-1000, 10}, {2000, 10}, 4);   // across the whole row
                  screen.line({-100, -100}, {100, 100}, 5);  // enters at the top-left corner
                  screen.line({-50, 500}, {700, 500}, 6);    // wholly below the screen
                  // The ends lie two thousand million rows apart, so the line has to be cut to the
                  // screen by calculation and not walked pixel by pixel.
                  screen.line({300, -1e9}, {300, 1e9}, 7);   // far beyond both edges
              }),
              0);
    // The two pixels missing are (10, 10) and (300, 10), which the later lines painted over.
    EXPECT_EQ(count(4), kScreenWidth - 2);  // row 10 but where the diagonal and column 300 cross it
    EXPECT_EQ(pixel(0, 10), 4);
    EXPECT_EQ(pixel(639, 10), 4);
    EXPECT_EQ(pixel(0, 0), 5);
    EXPECT_EQ(pixel(100, 100), 5);
    EXPECT_EQ(count(6), 0);
    EXPECT_EQ(count(7), kScreenHeight);
    EXPECT_EQ(pixel(300, 0), 7);
    EXPECT_EQ(pixel(300, 479), 7);
}

TEST_F(ScreenTest, BoxAndFilledBoxIncludeBothCornersInEitherOrder) {
    struct Case {
        Point first;
        Point second;
    };
    // The same rectangle, pixels (10, 20) to (30, 40), by each pair of opposite corners.
    const std::array<Case, 4> cases = {{
        {{10, 20}, {30, 40}},
        {{30, 40}, {10, 20}},
        {{10, 40}, {30, 20}},
        {{30, 20}, {10, 40}},
    }};
    for (const auto& c : cases) {
        // Without a new machine, the filled box of the previous case would still be there and
        // spoil the outline's count.
        fresh();
        ASSERT_EQ(draw([&](Screen& screen) { screen.line(c.first, c.second, 3, LineKind::Box); }),
                  0);
        for (const auto& [x, y] :
             {std::pair{10, 20}, {30, 20}, {10, 40}, {30, 40}, {20, 20}, {10, 30}}) {
            EXPECT_EQ(pixel(x, y), 3) << "outline at (" << x << ", " << y << ")";
        }
        EXPECT_EQ(pixel(20, 30), 0) << "an outline only";
        // Two horizontal sides of 21 pixels and two vertical ones of 19, the corners being counted
        // once: 80 pixels.
        EXPECT_EQ(count(3), 2 * 21 + 2 * 19);

        fresh();
        ASSERT_EQ(
            draw([&](Screen& screen) { screen.line(c.first, c.second, 3, LineKind::FilledBox); }),
            0);
        EXPECT_EQ(count(3), 21 * 21);
        EXPECT_EQ(pixel(10, 20), 3);
        EXPECT_EQ(pixel(30, 40), 3);
        EXPECT_EQ(pixel(9, 20), 0);
        EXPECT_EQ(pixel(31, 40), 0);
        EXPECT_EQ(pixel(10, 41), 0);
    }
}

// A filled box of each narrow width, as narrow as the time bar's slices and wider, colours its
// pixels and no others, row by row.
TEST_F(ScreenTest, FilledBoxOfEachNarrowWidthColoursItsPixelsOnly) {
    for (int width = 1; width <= 12; ++width) {
        fresh();
        ASSERT_EQ(draw([&](Screen& screen) {
                      // Both corners belong to the box, so the second lies at 99 + width: width 1
                      // gives 100 and 100, a single column.
                      screen.line({100, 7}, {99.0 + width, 9}, 6, LineKind::FilledBox);
                  }),
                  0);
        // The rows are 7 to 9. A total that fits could still hide a shifted row, hence the look at
        // both edges of each row below.
        EXPECT_EQ(count(6), 3 * width) << "width " << width;
        for (int y = 7; y <= 9; ++y) {
            EXPECT_EQ(pixel(99, y), 0) << "width " << width << ", row " << y;
            EXPECT_EQ(pixel(100, y), 6) << "width " << width << ", row " << y;
            EXPECT_EQ(pixel(99 + width, y), 6) << "width " << width << ", row " << y;
            EXPECT_EQ(pixel(100 + width, y), 0) << "width " << width << ", row " << y;
        }
    }
}

TEST_F(ScreenTest, FilledBoxIsClippedToTheScreen) {
    ASSERT_EQ(draw([](Screen& screen) {
                  screen.line({-50, -50}, {5, 5}, 3, LineKind::FilledBox);
                  screen.line({600, 400}, {5000, 5000}, 4, LineKind::FilledBox);
                  screen.line({-10, 100}, {-1, 200}, 5, LineKind::FilledBox);  // wholly off
              }),
              0);
    // What is left of the first box is columns 0 to 5 and rows 0 to 5.
    EXPECT_EQ(count(3), 6 * 6);
    // The corner (600, 400) maps to pixel (599, 399), and the far corner is cut to (639, 479): 41
    // x 81 pixels.
    EXPECT_EQ(count(4), (639 - 599 + 1) * (479 - 399 + 1));
    EXPECT_EQ(count(5), 0);
}

// The cast makes a kind that no enumerator names. The call must be refused before anything is
// drawn, as the count of colour 3 shows.
TEST_F(ScreenTest, BoxKindAboveTwoIsAnIllegalFunctionCall) {
    EXPECT_EQ(draw([](Screen& screen) {
                  screen.line({0, 0}, {5, 5}, 3, static_cast<LineKind>(3));
              }),
              kFailed);
    EXPECT_EQ(error(), "Illegal function call");
    EXPECT_EQ(count(3), 0);
}

TEST_F(ScreenTest, CirclePixelRadiusIsTheScaledRadiusRounded) {
    struct Case {
        double radius;
        int pixel_radius;
    };
    // The radius is scaled by the horizontal factor: 150.8 x 639/640 is 150.56.. and rounds to
    // 151, whereas the vertical 479/480 would give 150.48.. and 150. A radius of 320 gives exactly
    // 319.5 and goes down to 319, as the coordinate does.
    const std::array<Case, 5> cases = {{{0.5, 0}, {1, 1}, {100, 100}, {150.8, 151}, {320, 319}}};
    for (const auto& c : cases) {
        fresh();
        ASSERT_EQ(draw([&](Screen& screen) { screen.circle({320, 240}, c.radius, 4); }), 0);
        // The centre (320, 240) is pixel (319, 240).
        const int r = c.pixel_radius;
        EXPECT_EQ(pixel(319 + r, 240), 4) << "radius " << c.radius;
        EXPECT_EQ(pixel(319 - r, 240), 4) << "radius " << c.radius;
        // The centre is on row 240, so 239 is the largest radius whose lowest point, row 479, is
        // still on the screen.
        if (r <= 239) {
            EXPECT_EQ(pixel(319, 240 - r), 4) << "radius " << c.radius;
            EXPECT_EQ(pixel(319, 240 + r), 4) << "radius " << c.radius;
        }
        EXPECT_EQ(pixel(319 + r + 1, 240), 0) << "radius " << c.radius;
        // At radius 0 the ring is the centre pixel itself, so only larger ones have an empty
        // middle.
        if (r > 0) {
            EXPECT_EQ(pixel(319, 240), 0) << "a ring, not a disc";
        }
    }
}

TEST_F(ScreenTest, CircleErrors) {
    struct Case {
        double radius;
        int colour;
        int exit_code;
        std::string message;
    };
    // A colour of -1 is accepted as the current one. The radius -0.5 would scale and round to 0,
    // so its sign has to be judged before rounding. The limit is that of a signed 16-bit number:
    // 32818 x 639/640 is 32766.7.., thus 32767, and 32819 gives 32768. 1e30 fits no integer type,
    // so it must be caught while still a real number.
    const std::array<Case, 7> cases = {{
        {10, -1, 0, ""},
        {10, -2, kFailed, "Illegal function call"},
        {-0.5, 4, kFailed, "Illegal function call"},
        {0, 4, 0, ""},
        {32818, 4, 0, ""},                // pixel radius 32767
        {32819, 4, kFailed, "Overflow"},  // pixel radius 32768
        {1e30, 4, kFailed, "Overflow"},
    }};
    for (const auto& c : cases) {
        fresh();
        EXPECT_EQ(draw([&](Screen& screen) {
                      screen.circle({320, 240}, c.radius, c.colour);
                  }),
                  c.exit_code)
            << "radius " << c.radius << " colour " << c.colour;
        EXPECT_EQ(error(), c.message) << "radius " << c.radius << " colour " << c.colour;
    }
}

TEST_F(ScreenTest, CircleIsClippedToTheScreen) {
    ASSERT_EQ(draw([](Screen& screen) {
                  screen.circle({0, 0}, 50, 4);        // a quarter shows
                  screen.circle({-500, 100}, 50, 5);   // wholly off
                  screen.circle({320, 240}, 1000, 6);  // wholly around the screen
              }),
              0);
    EXPECT_EQ(pixel(50, 0), 4);
    EXPECT_EQ(pixel(0, 50), 4);
    EXPECT_EQ(count(5), 0);
    // Its pixel radius is 998, while the screen's corners are about 400 pixels from the centre, so
    // no part of the ring is in view.
    EXPECT_EQ(count(6), 0);
}

// The 4-connected region around `start` of pixels not of the border colour, found the plain way.
std::vector<bool> region_of(const platform::Framebuffer& pixels, int start_x, int start_y,
                            std::uint8_t border) {
    std::vector<bool> inside(pixels.size());
    const auto at = [](int x, int y) { return static_cast<std::size_t>(y * kScreenWidth + x); };
    std::deque<std::pair<int, int>> queue;
    // A start on the border gives an empty region. The start must lie on the screen, since it is
    // used as an index without a check.
    if (pixels[at(start_x, start_y)] != border) {
        queue.emplace_back(start_x, start_y);
        inside[at(start_x, start_y)] = true;
    }
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        // Diagonal neighbours are left out, so a border whose pixels touch only at their corners
        // still holds the fill in.
        for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
            // The position is tested first because a column of -1 would turn into the index of the
            // previous row's last pixel.
            if (platform::Vga::on_screen(nx, ny) && !inside[at(nx, ny)] &&
                pixels[at(nx, ny)] != border) {
                // A pixel is marked when it is queued, not when it is taken out, so it enters the
                // queue once even when several neighbours reach it.
                inside[at(nx, ny)] = true;
                queue.emplace_back(nx, ny);
            }
        }
    }
    return inside;
}

TEST_F(ScreenTest, FloodFillFillsUpToTheBorderColour) {
    struct Case {
        const char* name;
        int colour;
        int border;
        std::function<void(Screen&)> shape;
        Point start;
    };
    const std::vector<Case> cases = {
        {"box, paint colour = border",
         4,
         4,
         [](Screen& s) {
             s.line({10, 10}, {30, 30}, 4, LineKind::Box);
         },
         {20, 20}},
        {"box, other paint colour",
         2,
         4,
         [](Screen& s) {
             s.line({10, 10}, {30, 30}, 4, LineKind::Box);
         },
         {20, 20}},
        {"paints over other colours",
         2,
         4,
         [](Screen& s) {
             // The block of colour 7 lies in the fill's way. A fill goes by the border colour and
             // not by the colour at its start, so the block is painted over as well.
             s.line({10, 10}, {30, 30}, 4, LineKind::Box);
             s.line({15, 15}, {25, 25}, 7, LineKind::FilledBox);
         },
         {12, 12}},
        {"touching the screen edges",
         2,
         4,
         [](Screen& s) {
             // The top and left sides fall off the screen, so there the screen's own edge has to
             // stop the fill.
             s.line({-10, -10}, {30, 30}, 4, LineKind::Box);
         },
         {5, 5}},
        {"ring",
         9,
         12,
         [](Screen& s) {
             s.circle({200, 200}, 60, 12);
         },
         {200, 200}},
        {"the outside of a ring",
         9,
         12,
         [](Screen& s) {
             s.circle({200, 200}, 60, 12);
         },
         {600, 400}},
        {"comb with teeth from both sides",
         3,
         5,
         [](Screen& s) {
             s.line({100, 100}, {300, 200}, 5, LineKind::Box);
             // Teeth hang from the top down to 190 and stand from the bottom up to 110,
             // alternating every 10 units. The inside is one winding passage, so a fill that goes
             // only up or only down from its start misses most of it. The last lower tooth, at
             // 300, falls on the box's right side.
             for (int x = 110; x < 300; x += 20) {
                 s.line({static_cast<double>(x), 100}, {static_cast<double>(x), 190}, 5);
                 s.line({static_cast<double>(x + 10), 110}, {static_cast<double>(x + 10), 200}, 5);
             }
         },
         {105, 150}},
        {"start on the border does nothing",
         3,
         5,
         [](Screen& s) {
             s.line({100, 100}, {300, 200}, 5, LineKind::Box);
         },
         {100, 150}},
    };
    for (const auto& c : cases) {
        fresh();
        // The copy is taken after the shape is drawn and before the fill, since the model needs
        // the picture the fill started from.
        platform::Framebuffer before{};
        PixelPoint start{};
        ASSERT_EQ(draw([&](Screen& screen) {
                      c.shape(screen);
                      before = bench->machine.vga.framebuffer();
                      // The model works in pixels, so the start goes through the same window that
                      // draw() set.
                      start = kGameWindow.to_pixel(c.start);
                      screen.flood_fill(c.start, c.colour, c.border);
                  }),
                  0)
            << c.name;
        const auto inside = region_of(before, static_cast<int>(start.x), static_cast<int>(start.y),
                                      static_cast<std::uint8_t>(c.border));
        int wrong = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Pixels outside the region must keep their former colour, so a leak counts as wrong
            // just as a gap does.
            const int expected = inside[i] ? c.colour : before[i];
            wrong += bench->machine.vga.framebuffer()[i] != expected;
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST_F(ScreenTest, FloodFillOfAScatteredMaze) {
    // Border pixels scattered over the whole screen leave a region of many ragged spans.
    std::uint32_t noise = 12345;
    // The product wraps around, which is well defined for unsigned numbers, and the fixed first
    // value gives the same maze in each run.
    const auto next_noise = [&] { return noise = noise * 1103515245 + 12345; };
    platform::Framebuffer before{};
    ASSERT_EQ(draw([&](Screen& screen) {
                  for (int y = 0; y < kScreenHeight; ++y) {
                      for (int x = 0; x < kScreenWidth; ++x) {
                          // The upper bits are used because the low bits of such a generator
                          // repeat after short periods. About 35 pixels in 100 become border, few
                          // enough that the open ones still join into a large region.
                          if ((next_noise() >> 16) % 100 < 35) {
                              bench->machine.vga.set_pixel(x, y, 5);
                          }
                      }
                  }
                  // The noise may have put a border pixel at the start, and the fill would then do
                  // nothing.
                  bench->machine.vga.set_pixel(320, 240, 0);
                  before = bench->machine.vga.framebuffer();
                  screen.flood_fill({321, 240}, 8, 5);  // pixel (320, 240)
              }),
              0);
    const auto inside = region_of(before, 320, 240, 5);
    int wrong = 0;
    int filled = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        wrong += bench->machine.vga.framebuffer()[i] != (inside[i] ? 8 : before[i]);
        filled += inside[i];
    }
    EXPECT_EQ(wrong, 0);
    // Without this, a tiny region would let the comparison succeed while testing next to nothing.
    EXPECT_GT(filled, 1000) << "the maze should leave a large region to fill";
}

TEST_F(ScreenTest, PixelsSetAndReadOnAndOffTheScreen) {
    std::vector<int> read;
    ASSERT_EQ(draw([&](Screen& screen) {
                  screen.set_pixel({5, 5}, 9);
                  screen.set_pixel({-1, 5}, 9);  // off: nothing drawn
                  screen.set_pixel({700, 5}, 9);
                  // (641, 0) maps to 639.99.., thus column 640, and (0, 481) to row 480; both are
                  // one past the edge and read as -1. (640, 480) is the last pixel of the screen
                  // and reads as its colour, 0.
                  for (const Point p : {Point{5, 5}, Point{6, 5}, Point{-1, 5}, Point{641, 0},
                                        Point{0, 481}, Point{0, -1}, Point{640, 480}}) {
                      read.push_back(screen.read_pixel(p));
                  }
              }),
              0);
    EXPECT_EQ(read, (std::vector<int>{9, 0, -1, -1, -1, -1, 0}));
    EXPECT_EQ(count(9), 1);
}

TEST_F(ScreenTest, ColoursMinusOneIsTheDrawingColourAndAbove15Is15) {
    struct Case {
        int colour;
        int drawn;
    };
    // The text colour is 6.
    const std::array<Case, 6> cases = {
        {{-1, 6}, {0, 0}, {15, 15}, {16, 15}, {99, 15}, {256 + 3, 3}}};
    for (const auto& c : cases) {
        fresh();
        ASSERT_EQ(draw([&](Screen& screen) {
                      // The ground has colour 1, which no case expects, so that drawing in colour
                      // 0 shows too.
                      screen.line({0, 0}, {639, 479}, 1, LineKind::FilledBox);
                      screen.set_text_colour(6);
                      screen.set_pixel({10, 10}, c.colour);
                      screen.line({20, 10}, {22, 10}, c.colour);
                      screen.line({30, 10}, {32, 12}, c.colour, LineKind::Box);
                      screen.circle({50, 50}, 5, c.colour);
                      screen.line({60, 40}, {70, 60}, 12, LineKind::Box);
                      screen.flood_fill({65, 50}, c.colour, 12);
                  }),
                  0)
            << "colour " << c.colour;
        // One pixel from each kind of drawing, in the order drawn: the point, the line, the box,
        // the circle and the fill.
        for (const auto& [x, y] : {std::pair{10, 10}, {21, 10}, {30, 12}, {55, 50}, {65, 50}}) {
            EXPECT_EQ(pixel(x, y), c.drawn)
                << "colour " << c.colour << " at (" << x << ", " << y << ")";
        }
    }
}

TEST_F(ScreenTest, EachDrawingLeavesItsLastPoint) {
    ASSERT_EQ(draw([&](Screen& screen) {
                  screen.line({10, 10}, {20, 10}, 4);
                  screen.line_to({20, 20}, 4);  // from (20, 10)
                  screen.line({40, 40}, {50, 50}, 4, LineKind::Box);
                  screen.line_to({60, 50}, 5);  // from the second corner (50, 50)
                  screen.set_pixel({100, 100}, 6);
                  screen.line_to({100, 110}, 6);
                  (void)screen.read_pixel({300, 300});  // reading keeps the last point
                  // If reading had moved the last point, this line would begin at pixel (300,
                  // 299), which is checked below to be still black.
                  screen.line_to({110, 110}, 7);        // from (100, 110)
                  screen.circle({200, 200}, 20, 8);
                  // No line or point comes between the circle and this fill, so it starts from the
                  // centre the circle left behind.
                  screen.flood_fill_at_last_point(9, 8);  // fills the circle from its centre
                  screen.circle({400, 200}, 20, 8);
                  screen.flood_fill({400, 200}, 10, 8);
                  screen.line_to({420, 300}, 11);  // a fill leaves its point, too
              }),
              0);
    EXPECT_EQ(pixel(20, 15), 4);
    EXPECT_EQ(pixel(55, 50), 5);
    EXPECT_EQ(pixel(100, 105), 6);
    EXPECT_EQ(pixel(105, 110), 7);
    EXPECT_EQ(pixel(300, 299), 0);
    EXPECT_EQ(pixel(200, 200), 9);
    EXPECT_EQ(pixel(210, 200), 9);
    EXPECT_EQ(pixel(230, 200), 0);
    EXPECT_EQ(pixel(392, 200), 10);
    EXPECT_EQ(pixel(419, 299), 11);
    // The midpoint of the line from pixel (399, 200) to (419, 299), which proves where the line
    // began and not only where it ended.
    EXPECT_EQ(pixel(409, 249), 11);
}

TEST(ScreenOutsideGraphics, DrawingInTextModeIsAnIllegalFunctionCall) {
    using Draw = std::function<void(Screen&)>;
    // The 64 words hold more than the 20 bytes a 4 x 4 picture takes, so a capture that fails does
    // so for the mode and not for want of room.
    ImageBuffer buffer(64);
    const std::vector<std::pair<const char*, Draw>> cases = {
        {"window",
         [](Screen& s) {
             s.set_window({0, 0}, {640, 480});
         }},
        {"line",
         [](Screen& s) {
             s.line({0, 0}, {5, 5}, 4);
         }},
        {"box",
         [](Screen& s) {
             s.line({0, 0}, {5, 5}, 4, LineKind::Box);
         }},
        {"circle",
         [](Screen& s) {
             s.circle({50, 50}, 5, 4);
         }},
        {"flood fill",
         [](Screen& s) {
             s.flood_fill({50, 50}, 4, 4);
         }},
        {"set pixel",
         [](Screen& s) {
             s.set_pixel({5, 5}, 4);
         }},
        {"read pixel",
         [](Screen& s) {
             (void)s.read_pixel({5, 5});
         }},
        {"capture",
         [&](Screen& s) {
             s.capture({0, 0}, {3, 3}, buffer);
         }},
        {"stamp",
         [&](Screen& s) {
             s.stamp({0, 0}, buffer, StampAction::Replace);
         }},
    };
    for (const auto& [name, body] : cases) {
        // The fixture's draw() is not used because it would set graphics mode first.
        Bench bench;
        EXPECT_EQ(bench.run([&](Services& s) { body(s.screen); }), kFailed) << name;
        const auto errors = bench.events_of<platform::ErrorEvent>();
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_EQ(errors[0].message, "Illegal function call") << name;
    }
}

TEST_F(ScreenTest, SetModeAndClearStartAfresh) {
    platform::TextCursor cursor_after_clear{};
    ASSERT_EQ(draw([&](Screen& screen) {
                  // The changed entry checks that setting the mode also restores the palette, and
                  // the boxes leave something to wipe out.
                  bench->machine.vga.set_palette_entry(3, {1, 2, 3});
                  screen.line({0, 0}, {100, 100}, 3, LineKind::FilledBox);
                  screen.locate(10, 10);
                  screen.clear();
                  // The cursor is noted here, within the run, because the later mode change could
                  // move it again and hide what clear() did.
                  cursor_after_clear = bench->machine.vga.cursor();
                  screen.line({0, 0}, {100, 100}, 3, LineKind::FilledBox);
                  screen.set_graphics_mode();
              }),
              0);
    EXPECT_EQ(cursor_after_clear, (platform::TextCursor{1, 1}));
    EXPECT_EQ(count(0), kScreenWidth * kScreenHeight);
    EXPECT_EQ(bench->machine.vga.palette(), platform::kStandardPalette);
}

// Capture and stamp.

TEST_F(ScreenTest, CaptureStoresPlanesRowByRowLeftmostPixelInTheTopBit) {
    ImageBuffer buffer(10);  // 4 + 2 rows x 4 planes x 2 bytes = 20 bytes, exactly enough
    ASSERT_EQ(draw([&](Screen& screen) {
                  // Colours 1, 2, 4 and 8 each have one bit set, so these four pixels land in one
                  // plane each and a swapped plane shows.
                  screen.set_pixel({100, 50}, 1);
                  screen.set_pixel({101, 50}, 2);
                  screen.set_pixel({102, 50}, 4);
                  screen.set_pixel({103, 50}, 8);
                  screen.set_pixel({109, 50}, 15);
                  screen.set_pixel({100, 51}, 15);
                  // Were this pixel taken in, the second byte of each plane in row 0 would be 0x60
                  // instead of 0x40.
                  screen.set_pixel({110, 50}, 15);               // just outside
                  screen.capture({109, 51}, {100, 50}, buffer);  // the corners in either order
              }),
              0);
    // In row 0, plane 0 holds the pixels at offsets 0 and 9: the top bit of the first byte, 0x80,
    // and the second bit of the next, 0x40. In row 1 the single pixel of colour 15 sets the top
    // bit in all four planes.
    const std::vector<int> expected = {
        10,   0,    2,    0,                             // width and height, low byte first
        0x80, 0x40, 0x40, 0x40, 0x20, 0x40, 0x10, 0x40,  // row 0, planes 0 to 3
        0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,  // row 1
    };
    std::vector<int> bytes;
    for (std::size_t i = 0; i < buffer.size_bytes(); ++i) {
        bytes.push_back(buffer.byte(i));
    }
    EXPECT_EQ(bytes, expected);
    // The same header seen as words: bytes 10 and 0 make 10, since the low byte comes first.
    EXPECT_EQ(buffer.words()[0], 10);
    EXPECT_EQ(buffer.words()[1], 2);
}

TEST_F(ScreenTest, CaptureIntoTooSmallABufferIsAnIllegalFunctionCall) {
    // The picture needs 4 + 2 x 4 x 2 = 20 bytes and there are 18.
    ImageBuffer buffer(9);  // one word short of a 10 x 2 picture
    EXPECT_EQ(draw([&](Screen& screen) { screen.capture({100, 50}, {109, 51}, buffer); }), kFailed);
    EXPECT_EQ(error(), "Illegal function call");
}

TEST_F(ScreenTest, StampCombinesWithTheScreenByItsAction) {
    // Picture colours 0 5 10 15 3 12 stamped over screen colours 6 6 9 0 15 12.
    const std::array<int, 6> picture = {0, 5, 10, 15, 3, 12};
    const std::array<int, 6> screen_colours = {6, 6, 9, 0, 15, 12};
    struct Case {
        StampAction action;
        std::array<int, 6> result;
    };
    // Taking the third pixel, picture 10 over screen 9: Or gives 11, And gives 8, Xor gives 3.
    // Inverted gives 15 - 10 = 5 and, like Replace, takes no account of the screen.
    const std::array<Case, 5> cases = {{
        {StampAction::Or, {6, 7, 11, 15, 15, 12}},
        {StampAction::And, {0, 4, 8, 0, 3, 12}},
        {StampAction::Inverted, {15, 10, 5, 0, 12, 3}},
        {StampAction::Replace, {0, 5, 10, 15, 3, 12}},
        {StampAction::Xor, {6, 3, 3, 15, 12, 0}},
    }};
    for (const auto& c : cases) {
        fresh();
        ImageBuffer buffer(static_cast<std::size_t>(ImageBuffer::bytes_needed(6, 1) / 2));
        ASSERT_EQ(
            draw([&](Screen& screen) {
                for (int i = 0; i < 6; ++i) {
                    screen.set_pixel({10.0 + i, 10}, picture[static_cast<std::size_t>(i)]);
                    screen.set_pixel({100.0 + i, 100}, screen_colours[static_cast<std::size_t>(i)]);
                }
                screen.capture({10, 10}, {15, 10}, buffer);
                screen.stamp({100, 100}, buffer, c.action);
            }),
            0)
            << static_cast<int>(c.action);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(pixel(100 + i, 100), c.result[static_cast<std::size_t>(i)])
                << "action " << static_cast<int>(c.action) << " pixel " << i;
        }
        // Six pixels fill only part of a byte, so a stamp that wrote whole bytes would reach
        // column 106.
        EXPECT_EQ(pixel(106, 100), 0) << "nothing beyond the picture";
    }
}

TEST_F(ScreenTest, ReplaceStampGivesTheCapturedPictureBack) {
    // A row of 37 pixels takes 5 bytes in each plane, the last one partly used: 4 + 23 x 4 x 5 =
    // 464 bytes.
    ImageBuffer buffer(static_cast<std::size_t>(ImageBuffer::bytes_needed(37, 23) / 2));
    ASSERT_EQ(draw([&](Screen& screen) {
                  for (int y = 0; y < 23; ++y) {
                      for (int x = 0; x < 37; ++x) {
                          // Neighbours differ in colour both across and down, so a picture moved
                          // by one pixel does not pass.
                          screen.set_pixel({static_cast<double>(x), static_cast<double>(y)},
                                           (x * 7 + y * 3) % 16);
                      }
                  }
                  screen.capture({0, 0}, {36, 22}, buffer);
                  screen.stamp({500.8, 401}, buffer, StampAction::Replace);  // pixel (500, 400)
              }),
              0);
    ASSERT_EQ(buffer.width(), 37);
    ASSERT_EQ(buffer.height(), 23);
    int wrong = 0;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            wrong += pixel(500 + x, 400 + y) != (x * 7 + y * 3) % 16;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pixel(537, 400), 0);
    EXPECT_EQ(pixel(500, 423), 0);
}

TEST_F(ScreenTest, StampWhoseFarCornerLeavesTheScreenIsAnIllegalFunctionCall) {
    struct Case {
        Point top_left;
        int exit_code;
    };
    // A 10 x 2 picture: logical x 631 is pixel 630, whose far column is 639.
    const std::array<Case, 7> cases = {{
        {{631, 0}, 0},
        {{632, 0}, kFailed},
        {{0, 479}, 0},  // pixel row 478, far row 479
        {{0, 480}, kFailed},
        {{-1, 0}, kFailed},
        {{0, -1}, kFailed},
        {{631, 479}, 0},
    }};
    for (const auto& c : cases) {
        fresh();
        ImageBuffer buffer(10);
        EXPECT_EQ(draw([&](Screen& screen) {
                      screen.capture({0, 0}, {9, 1}, buffer);
                      screen.stamp(c.top_left, buffer, StampAction::Replace);
                  }),
                  c.exit_code)
            << "(" << c.top_left.x << ", " << c.top_left.y << ")";
    }
}

// Rectangles for capture and stamp against a pixel-by-pixel model: widths around a byte's eight
// pixels, every edge and corner of the screen, and the whole screen.
struct Rectangle {
    int left;
    int top;
    int width;
    int height;
};
// The widths 7, 8, 9 and 15 lie on and around whole bytes, and the starts 3 and 5 put a picture's
// bytes across those of the screen.
constexpr std::array<Rectangle, 9> kRectangles = {{
    {0, 0, 1, 1},
    {0, 0, 8, 2},
    {5, 7, 9, 3},
    {631, 0, 9, 2},     // far column 639
    {0, 477, 15, 3},    // far row 479
    {616, 472, 24, 8},  // the bottom-right corner in whole bytes
    {3, 100, 637, 2},   // across the screen to the far column
    {1, 300, 7, 5},
    {0, 0, kScreenWidth, kScreenHeight},
}};

// A window other than the screen's: logical (-100, -50) at the top-left pixel, (540, 430) at the
// bottom-right one.
constexpr Point kShiftedFirst = {-100, -50};
// The span is again 640 by 480, but the origin is moved, so code that ignored the window's first
// corner would miss its pixels.
constexpr Point kShiftedSecond = {540, 430};

// The logical point of a pixel in the shifted window.
Point shifted_logical(int x, int y) {
    // The inverse of the window's mapping: pixel 0 gives x = -100 and pixel 639 gives 540. Mapped
    // back, the result lies close to a whole number, well away from the halves where rounding
    // could tip.
    return {kShiftedFirst.x + x * (kShiftedSecond.x - kShiftedFirst.x) / (kScreenWidth - 1),
            kShiftedFirst.y + y * (kShiftedSecond.y - kShiftedFirst.y) / (kScreenHeight - 1)};
}

// Colour (x + y) mod 16 at every pixel, in diagonal lines.
void draw_diagonal_stripes(Screen& screen) {
    // This window makes logical and pixel coordinates equal. It stays set on return, so callers
    // set their own window afterwards.
    screen.set_window({0, 0}, {static_cast<double>(kScreenWidth - 1), kScreenHeight - 1});
    // Each k is one diagonal x + y = k, from 0 at the first pixel to 639 + 479 = 1118 at the last.
    // The lines run over the sides of the screen, so the pattern relies on clipping that does not
    // shift them.
    for (int k = 0; k < kScreenWidth + kScreenHeight - 1; ++k) {
        screen.line(
            {static_cast<double>(k), 0},
            {static_cast<double>(k - (kScreenHeight - 1)), static_cast<double>(kScreenHeight - 1)},
            k % 16);
    }
}

// The colour of pixel (x, y) of a buffer's picture, read bit by bit.
int picture_colour(const ImageBuffer& buffer, int x, int y) {
    // Each plane's row starts on a new byte, so the width is rounded up: 9 pixels take 2 bytes.
    const auto bytes_per_plane_row = static_cast<std::size_t>((buffer.width() + 7) / 8);
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
        // The 4-byte header comes first, then the four planes of each row in turn. For pixel (8,
        // 1) in plane 2 of a picture 9 wide: 4 + (1 x 4 + 2) x 2 + 1 = 17.
        const std::size_t at = 4 +
                               (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(plane)) *
                                   bytes_per_plane_row +
                               static_cast<std::size_t>(x / 8);
        // The leftmost of eight pixels is bit 7, and the bit found in plane p becomes bit p of the
        // colour.
        colour |= ((buffer.byte(at) >> (7 - x % 8)) & 1) << plane;
    }
    return colour;
}

int stamped_colour(StampAction action, int screen, int picture) {
    switch (action) {
        case StampAction::Or:
            return screen | picture;
        case StampAction::And:
            return screen & picture;
        case StampAction::Inverted:
            return 15 - picture;
        case StampAction::Replace:
            return picture;
        case StampAction::Xor:
            return screen ^ picture;
    }
    // Reached for none of the five actions. Stored in a byte it becomes 255, which is no 4-bit
    // colour, so a comparison would fail.
    return -1;
}

TEST_F(ScreenTest, CaptureMatchesAPixelByPixelModel) {
    for (const auto& r : kRectangles) {
        fresh();
        // With four planes a picture's data is a multiple of 4 bytes, so halving the byte count to
        // get words loses nothing.
        ImageBuffer buffer(ImageBuffer::bytes_needed(r.width, r.height) / 2);
        ASSERT_EQ(draw([&](Screen& screen) {
                      draw_diagonal_stripes(screen);
                      // Set after the stripes, which left a window of their own in place.
                      screen.set_window(kShiftedFirst, kShiftedSecond);
                      // The far corner first: the corners come in either order.
                      screen.capture(shifted_logical(r.left + r.width - 1, r.top + r.height - 1),
                                     shifted_logical(r.left, r.top), buffer);
                  }),
                  0);
        ASSERT_EQ(buffer.width(), r.width);
        ASSERT_EQ(buffer.height(), r.height);
        int wrong = 0;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                wrong += picture_colour(buffer, x, y) != (r.left + x + r.top + y) % 16;
            }
        }
        EXPECT_EQ(wrong, 0) << r.left << ", " << r.top << ": " << r.width << " x " << r.height;
        // The bits past the picture's right edge are clear.
        const int padding = 7 - (r.width - 1) % 8;
        // A width of 9 leaves 7 spare bits in its second byte and 637 leaves 3; a width of 8
        // leaves none, and the loop is skipped.
        for (int y = 0; y < r.height && padding > 0; ++y) {
            for (int plane = 0; plane < 4; ++plane) {
                // The start of the following plane's row, less one, is the last byte of this one.
                const std::size_t last =
                    4 +
                    (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(plane) + 1) *
                        static_cast<std::size_t>((r.width + 7) / 8) -
                    1;
                EXPECT_EQ(buffer.byte(last) & ((1 << padding) - 1), 0) << "row " << y;
            }
        }
    }
}

TEST_F(ScreenTest, StampMatchesAPixelByPixelModelForEveryAction) {
    constexpr std::array<StampAction, 5> kActions = {StampAction::Or, StampAction::And,
                                                     StampAction::Inverted, StampAction::Replace,
                                                     StampAction::Xor};
    for (const auto& r : kRectangles) {
        // A picture of pseudo-random bytes, padding bits included, set by hand.
        ImageBuffer buffer(ImageBuffer::bytes_needed(r.width, r.height) / 2);
        // The size is written low byte first: a width of 640 becomes 0x80, 0x02.
        buffer.set_byte(0, static_cast<std::uint8_t>(r.width & 0xFF));
        buffer.set_byte(1, static_cast<std::uint8_t>(r.width >> 8));
        buffer.set_byte(2, static_cast<std::uint8_t>(r.height & 0xFF));
        buffer.set_byte(3, static_cast<std::uint8_t>(r.height >> 8));
        std::uint32_t seed = 12345;
        for (std::size_t i = 4; i < buffer.size_bytes(); ++i) {
            seed = seed * 1103515245 + 12345;
            // The spare bits at the end of a row get noise too, so a stamp that failed to mask
            // them would change pixels to the right of the picture.
            buffer.set_byte(i, static_cast<std::uint8_t>(seed >> 16));
        }
        for (const auto action : kActions) {
            fresh();
            platform::Framebuffer before{};
            platform::RowWrites writes_before{};
            ASSERT_EQ(draw([&](Screen& screen) {
                          draw_diagonal_stripes(screen);
                          screen.set_window(kShiftedFirst, kShiftedSecond);
                          // Both copies are taken after the stripes, so that the comparison sees
                          // the stamp's writes alone.
                          before = bench->machine.vga.framebuffer();
                          writes_before = bench->machine.vga.row_writes();
                          screen.stamp(shifted_logical(r.left, r.top), buffer, action);
                      }),
                      0);
            platform::Framebuffer expected = before;
            for (int y = 0; y < r.height; ++y) {
                for (int x = 0; x < r.width; ++x) {
                    // The reference first gives the screen's old colour and then receives the new
                    // one. Its name hides the fixture's pixel() within this loop.
                    auto& pixel =
                        expected[static_cast<std::size_t>((r.top + y) * kScreenWidth + r.left + x)];
                    pixel = static_cast<std::uint8_t>(
                        stamped_colour(action, pixel, picture_colour(buffer, x, y)));
                }
            }
            const auto& vga = bench->machine.vga;
            const std::string where = std::to_string(r.left) + ", " + std::to_string(r.top) + ": " +
                                      std::to_string(r.width) + " x " + std::to_string(r.height) +
                                      ", action " + std::to_string(static_cast<int>(action));
            EXPECT_TRUE(vga.framebuffer() == expected) << where;
            for (int y = 0; y < kScreenHeight; ++y) {
                const bool stamped = y >= r.top && y < r.top + r.height;
                // A row counts as written even when its colours stay the same. The 1 x 1 picture
                // lies on pixel (0, 0) of colour 0, which And leaves at 0, yet the count of row 0
                // must change; rows outside the stamp must keep theirs.
                EXPECT_EQ(vga.row_writes()[static_cast<std::size_t>(y)] !=
                              writes_before[static_cast<std::size_t>(y)],
                          stamped)
                    << where << ", row " << y;
            }
        }
    }
}

// Text.

TEST_F(ScreenTest, PrintDrawsGlyphsInTheTextColourOnColourZero) {
    platform::TextCursor after{};
    ASSERT_EQ(draw([&](Screen& screen) {
                  // The box lies under both cells and has a colour of its own, so it shows that
                  // the unlit pixels of a glyph are painted with 0 and not left as they were.
                  screen.line({0, 0}, {100, 100}, 3, LineKind::FilledBox);
                  screen.set_text_colour(14);
                  screen.print("A");
                  after = bench->machine.vga.cursor();
                  screen.locate(3, 5);
                  screen.print("g");
              }),
              0);
    const auto expect_cell = [&](int left, int top, unsigned char ch) {
        const auto& glyph = platform::kFont8x16[ch];
        int wrong = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                // A glyph is 16 bytes, one a row, with the leftmost pixel in the top bit.
                const bool lit = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
                wrong += pixel(left + x, top + y) != (lit ? 14 : 0);
            }
        }
        EXPECT_EQ(wrong, 0) << "cell of '" << ch << "'";
    };
    expect_cell(0, 0, 'A');
    // Row 3, column 5 starts at x = (5 - 1) x 8 = 32 and y = (3 - 1) x 16 = 32, since text
    // positions count from 1.
    expect_cell(32, 32, 'g');
    EXPECT_EQ(pixel(8, 0), 3) << "only the cell is drawn";
    EXPECT_EQ(pixel(0, 16), 3);
    EXPECT_EQ(after, (platform::TextCursor{2, 1})) << "print ends with a new line";
    EXPECT_EQ(test::text_at(bench->machine.vga, 3, 5, 1), "g");
}

TEST_F(ScreenTest, PrintWrapsAtTheRowEndAndScrollsAtTheBottom) {
    platform::TextCursor after{};
    ASSERT_EQ(draw([&](Screen& screen) {
                  screen.print("top");
                  screen.locate(29, 79);
                  // The new line after "c" would put the cursor on row 31, so the screen moves up
                  // by one row and the cursor stays on row 30.
                  screen.print("abc");  // "ab" ends row 29, "c" starts row 30
                  after = bench->machine.vga.cursor();
              }),
              0);
    const auto& vga = bench->machine.vga;
    EXPECT_EQ(test::text_at(vga, 28, 79, 2), "ab") << "scrolled up a row";
    EXPECT_EQ(test::text_at(vga, 29, 1, 1), "c");
    EXPECT_EQ(test::text_at(vga, 30, 1, 3), "   ");
    EXPECT_EQ(test::text_at(vga, 1, 1, 3), "   ") << "the top row scrolled away";
    EXPECT_EQ(after, (platform::TextCursor{30, 1}));
}

TEST_F(ScreenTest, TextColourIsAlsoTheDrawingColour) {
    ASSERT_EQ(draw([](Screen& screen) {
                  screen.set_text_colour(11);
                  screen.line({0, 0}, {10, 0}, kCurrentColour);
              }),
              0);
    // The line covers pixels 0 to 10, both ends included.
    EXPECT_EQ(count(11), 11);
}

TEST_F(ScreenTest, TextColourAndCursorOutsideTheirRangesAreIllegalFunctionCalls) {
    using Call = std::function<void(Screen&)>;
    // The cases lie on each side of the limits. The colour is stricter here than in drawing calls,
    // where -1 means the current colour and 16 is taken as 15: here both fail. The cursor's range
    // is the number of 8 x 16 cells on the screen, 30 rows of 80.
    const std::vector<std::tuple<const char*, Call, int>> cases = {
        {"colour 0", [](Screen& s) { s.set_text_colour(0); }, 0},
        {"colour 15", [](Screen& s) { s.set_text_colour(15); }, 0},
        {"colour -1", [](Screen& s) { s.set_text_colour(-1); }, kFailed},
        {"colour 16", [](Screen& s) { s.set_text_colour(16); }, kFailed},
        {"locate 30, 80", [](Screen& s) { s.locate(30, 80); }, 0},
        {"locate 0, 1", [](Screen& s) { s.locate(0, 1); }, kFailed},
        {"locate 31, 1", [](Screen& s) { s.locate(31, 1); }, kFailed},
        {"locate 1, 81", [](Screen& s) { s.locate(1, 81); }, kFailed},
    };
    for (const auto& [name, call, exit_code] : cases) {
        fresh();
        EXPECT_EQ(draw(call), exit_code) << name;
    }
}

}  // namespace
}  // namespace plim::services
