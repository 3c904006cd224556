// The headless host: a small program's trace (JSON Lines) and screenshots (8-bit indexed PNG with
// the DAC palette), the rule of which screen a timed shot shows, and the pointer composed over it.

#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "hosts/common/script.h"
#include "platform/palette.h"

namespace plim::headless {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::Nanoseconds;
using test::Bench;
using test::BenchSetup;
using test::kRequestCost;
using test::milliseconds;

// Holds palette indices, not colours, so a test can tell a changed pixel from a changed DAC entry.
struct PngImage {
    // Set last, once every row and the end of the file have decoded. It stays false if the file
    // will not open, libpng reports an error or the depth is not 8 bits, and pixels may then be
    // empty or all zero.
    bool read = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    std::vector<platform::Rgb8> palette;
    std::vector<std::uint8_t> pixels;  // one byte a pixel, row by row

    // Rows follow one another without padding, so width is the stride: in a 640-wide picture (200,
    // 150) is byte 150 x 640 + 200 = 96200. Nothing checks the range, so the picture must have
    // been read and x and y must lie inside it.
    int at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }
    int count(int index) const {
        int n = 0;
        for (const auto p : pixels) {
            n += p == index;
        }
        return n;
    }
};

PngImage read_png(const std::filesystem::path& path) {
    PngImage image;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        return image;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports an error by jumping back here, where setjmp
    // then returns non-zero. The jump target must therefore be set before the first call that
    // reads. The file handle is created earlier, so its deleter still closes it on this path.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        // A fresh object, so that no size or palette from a half-decoded file reaches the test.
        return PngImage{};
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.bit_depth = png_get_bit_depth(png, info);
    image.colour_type = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int colour_count = 0;
    // The palette returned belongs to libpng's info structure, so the entries are copied out
    // before that structure is destroyed below.
    if (png_get_PLTE(png, info, &colours, &colour_count) != 0) {
        for (int i = 0; i < colour_count; ++i) {
            image.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
        }
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // An indexed row of 8-bit pixels is exactly width bytes, so each row decodes straight into its
    // place. At any other depth the pixels stay zero and read stays false.
    if (image.bit_depth == 8) {
        for (std::uint32_t y = 0; y < image.height; ++y) {
            png_read_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                         nullptr);
        }
        // Reading on to the end chunk makes a file cut off after its last row fail too, through
        // the setjmp branch, before read is set.
        png_read_end(png, nullptr);
        image.read = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

// A directory of its own for each test's files, removed afterwards.
class HeadlessHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number keeps test processes running at the same time apart, and the test
        // name does so within one process.
        directory_ = std::filesystem::path(::testing::TempDir()) /
                     ("plim-" + std::to_string(getpid()) + "-" + test->name());
        // Process numbers come round again. A picture left by a run that never reached TearDown
        // could otherwise be read as this test's shot.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // Only joins the path and creates nothing, so a missing subdirectory stays missing.
    std::filesystem::path file(const std::string& name) const { return directory_ / name; }

  private:
    std::filesystem::path directory_;
};

// The test program: draws, sounds two tones, seeds the random numbers, waits for a key.
void small_program(services::Services& s) {
    s.screen.set_graphics_mode();
    // With this window the far coordinates 640 and 480 fall on column 639 and row 479, so the line
    // below covers all 640 pixels of its row.
    s.screen.set_window({0, 0}, {640, 480});
    s.screen.line({100, 100}, {200, 150}, 4, services::LineKind::FilledBox);
    s.screen.line({0, 480}, {640, 480}, 14);  // the bottom row, 479
    s.tone.play(440, 1);
    s.tone.play(880, 0.5);
    // The second tone holds the program until 0.057 s. That is past the first clock tick at 0.0549
    // s and short of the second at 0.1099 s, so the seed is noon, 43200, plus one tick.
    s.random.seed(s.clock.seconds_since_midnight());
    s.keyboard.wait_for_key(5);
}

TEST_F(HeadlessHostTest, TraceOfASmallProgram) {
    BenchSetup setup;
    setup.script = "1 key a\n";
    Bench bench(std::move(setup));
    ASSERT_EQ(bench.run(small_program), 0);

    const auto lines = test::parse_trace(bench.trace());
    std::vector<std::string> kinds;
    for (const auto& line : lines) {
        ASSERT_TRUE(line.contains("t")) << "every line has a time";
        kinds.push_back(line.at("ev"));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"tone", "tone", "seed", "key", "exit"}));
    // Stops the test before the fixed indices below can run past the end; the comparison above has
    // by then shown which events came.
    ASSERT_EQ(lines.size(), 5u);

    // Four drawing requests come first; the second tone waits for the first one's 33/32 tick.
    EXPECT_EQ(lines[0].at("t"), "0.000400000");
    EXPECT_EQ(lines[0].at("f"), "440");
    EXPECT_EQ(lines[0].at("d"), "1");
    EXPECT_EQ(lines[0].at("len"), "0.056641820");
    // 0.000400000 + 0.056641820: the second tone starts exactly where the first ends.
    EXPECT_EQ(lines[1].at("t"), "0.057041820");
    EXPECT_EQ(lines[1].at("f"), "880");
    EXPECT_EQ(lines[1].at("d"), "0.5");
    // A tick is 65536 / 1193182 s, and 16/32 of it is 0.027462701 s.
    EXPECT_EQ(lines[1].at("len"), "0.027462701");  // R 11: 16 steps
    EXPECT_EQ(lines[2].at("value"), "43200.05") << "the clock a tick after 12:00:00.00";
    EXPECT_EQ(lines[3].at("t"), "1.000000000");
    EXPECT_EQ(lines[3].at("name"), "a");
    EXPECT_EQ(lines[4].at("code"), "0");
    EXPECT_EQ(lines[4].at("t"), "1.000100000") << "the request that waited ends a request later";
}

TEST_F(HeadlessHostTest, ScreenshotIsAnIndexedPngWithTheDacPalette) {
    BenchSetup setup;
    // A shot without a time is taken when the program has ended.
    setup.shots = {{std::nullopt, file("end.png")}};
    Bench bench(std::move(setup));
    ASSERT_EQ(bench.run([](services::Services& s) {
        small_program(s);
        // Changes the DAC after the drawing is done. The pixels keep index 14 and only the palette
        // stored in the picture differs.
        s.runtime.machine().vga.set_palette_entry(14, {10, 20, 30});
    }),
              0);
    ASSERT_TRUE(bench.shot_problems.empty());
    const PngImage image = read_png(file("end.png"));
    ASSERT_TRUE(image.read);
    EXPECT_EQ(image.width, static_cast<std::uint32_t>(kScreenWidth));
    EXPECT_EQ(image.height, static_cast<std::uint32_t>(kScreenHeight));
    EXPECT_EQ(image.bit_depth, 8);
    EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(image.palette.size(), 16u);
    EXPECT_EQ(image.palette[0], (platform::Rgb8{0, 0, 0}));
    EXPECT_EQ(image.palette[4], (platform::Rgb8{170, 0, 0}));
    EXPECT_EQ(image.palette[6], (platform::Rgb8{170, 85, 0}));
    EXPECT_EQ(image.palette[15], (platform::Rgb8{255, 255, 255}));
    // The DAC's levels run from 0 to 63 and the PNG's from 0 to 255: 20 x 255 / 63 = 80.95 gives
    // 81, and 10 and 30 give 40 and 121.
    EXPECT_EQ(image.palette[14], (platform::Rgb8{40, 81, 121})) << "the DAC as the program left it";

    // The filled box (100, 100)-(200, 150) and the line along the bottom row.
    EXPECT_EQ(image.count(4), 101 * 51);
    // Both corners belong to the box, hence 200 - 100 + 1 = 101 columns and 51 rows; column 201 is
    // the first one outside.
    EXPECT_EQ(image.at(100, 100), 4);
    EXPECT_EQ(image.at(200, 150), 4);
    EXPECT_EQ(image.at(201, 150), 0);
    EXPECT_EQ(image.count(14), kScreenWidth);
    EXPECT_EQ(image.at(0, 479), 14);
    EXPECT_EQ(image.at(639, 479), 14);
    // The pointer was never shown, so the picture must equal video memory index for index.
    // Counting the matches makes a failure print two numbers instead of two whole screens.
    std::size_t matching = 0;
    const auto& framebuffer = bench.machine.vga.framebuffer();
    for (std::size_t i = 0; i < framebuffer.size(); ++i) {
        matching += image.pixels[i] == framebuffer[i];
    }
    EXPECT_EQ(matching, framebuffer.size());
}

TEST_F(HeadlessHostTest, TimedShotShowsTheScreenAfterTheLastRequestThatBeganBeforeIt) {
    // Request 0 sets the mode; request 1 + i, beginning at (1 + i) x cost, lights pixel i.
    struct Case {
        Nanoseconds at;
        int lit;
    };
    const Nanoseconds c = kRequestCost;
    // A request counts only if it began strictly before the shot. At 2c request 2 is just
    // beginning, so one pixel is lit; at 10c requests 1 to 9 have begun, and one nanosecond later
    // the tenth has too.
    const std::array<Case, 9> cases = {{
        {c / 2, 0},
        {c, 0},  // request 1 begins at T itself
        {c + 1, 1},
        {2 * c, 1},
        {2 * c + c / 2, 2},
        {10 * c, 9},
        {10 * c + 1, 10},
        {11 * c, 10},
        {100 * c, 10},  // after the end
    }};
    BenchSetup setup;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        setup.shots.push_back({cases[i].at, file("shot" + std::to_string(i) + ".png")});
    }
    Bench bench(std::move(setup));
    ASSERT_EQ(bench.run([](services::Services& s) {
        // Takes the time from 0 to c. Another request before the loop would shift every pixel and
        // break the table.
        s.screen.set_graphics_mode();
        for (int i = 0; i < 10; ++i) {
            // Each request lights a different column, so the count of colour 15 is the number of
            // pixel requests the shot includes.
            s.screen.set_pixel({static_cast<double>(i), 0}, 15);
        }
    }),
              0);
    ASSERT_TRUE(bench.shot_problems.empty());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PngImage image = read_png(file("shot" + std::to_string(i) + ".png"));
        ASSERT_TRUE(image.read) << i;
        EXPECT_EQ(image.count(15), cases[i].lit) << "shot at " << cases[i].at << " ns";
    }
}

TEST_F(HeadlessHostTest, AShotAtTheStartShowsTheScreenBeforeTheFirstRequest) {
    BenchSetup setup;
    // The print begins at 0, which is not before a shot at 0 but is before one at the end of the
    // first request.
    setup.shots = {{0, file("start.png")}, {kRequestCost, file("first.png")}};
    Bench bench(std::move(setup));
    ASSERT_EQ(bench.run([](services::Services& s) { s.screen.print("X"); }), 0);
    const PngImage start = read_png(file("start.png"));
    const PngImage first = read_png(file("first.png"));
    ASSERT_TRUE(start.read && first.read);
    EXPECT_EQ(start.count(0), kScreenWidth * kScreenHeight);
    EXPECT_GT(first.count(15), 0) << "the X printed by the first request";
}

// Most requests pass their time without the host; input still reaches the machine at its own
// time: the first request to see a move is the first that begins at or after it, whether the move
// falls inside a request's time or at its end, with a tone and a shot on the way.
TEST_F(HeadlessHostTest, InputReachesTheMachineAtItsTimeBetweenRequestsThatPassQuietly) {
    const Nanoseconds c = kRequestCost;
    BenchSetup setup;
    const auto move_at = [](Nanoseconds at, int x) {
        // Each move gets its line from the host's own script writer, because the times must be
        // exact to the nanosecond: 60c and 60c + 1 have to reach different requests.
        return hosts::script_line({at, platform::PointerPosition{x, x}});
    };
    setup.script = move_at(40 * c + c / 3, 10) + move_at(60 * c, 20) + move_at(60 * c + 1, 30) +
                   move_at(95 * c - 1, 40);
    setup.shots = {{70 * c + c / 2, file("between.png")}};
    Bench bench(std::move(setup));
    std::vector<std::pair<Nanoseconds, int>> seen;  // when a request began, the x it read
    ASSERT_EQ(bench.run([&](services::Services& s) {
        s.screen.set_graphics_mode();
        for (int i = 0; i < 100; ++i) {
            // Taken before the mouse call, which itself passes one request's time; read
            // afterwards, each entry would be c too late.
            const Nanoseconds began = s.runtime.now();
            std::int16_t x = 0;
            std::int16_t y = 0;
            s.mouse.MouseGetPosition(x, y);
            // Keeps changes only. The first pass always records the starting position, which is
            // why the expected times begin with c.
            if (seen.empty() || seen.back().second != x) {
                seen.emplace_back(began, x);
            }
            if (i == 50) {
                // Starts at about 52c and lasts 3/32 of a tick, some 5.1 ms or 51c, so it still
                // sounds during the shot and the last three moves.
                s.tone.play(440, 0.1f);
            }
        }
    }),
              0);
    const PngImage between = read_png(file("between.png"));
    EXPECT_TRUE(between.read);
    // The move at 40c + c/3 waits for the request at 41c, the one at 60c is seen at once, 60c + 1
    // is seen at 61c, and 95c - 1 at 95c.
    const std::vector<Nanoseconds> expected = {c, 41 * c, 60 * c, 61 * c, 95 * c};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i]) << "change " << i;
    }
}

TEST_F(HeadlessHostTest, TimedShotsInAnyOrderAndDuringWaits) {
    BenchSetup setup;
    setup.script = "3 key a\n";
    // The later shot is listed first on purpose. The one at 0.5 s falls inside the timed wait and
    // the one at 2.5 s inside the wait for the key, which comes at 3 s.
    setup.shots = {{milliseconds(2500), file("late.png")},
                   {milliseconds(500), file("early.png")},
                   {std::nullopt, file("end.png")}};
    Bench bench(std::move(setup));
    ASSERT_EQ(bench.run([](services::Services& s) {
        s.screen.set_graphics_mode();
        s.screen.set_pixel({1, 1}, 2);
        s.runtime.wait(milliseconds(1000), platform::Wake::AtDeadline);
        s.screen.set_pixel({2, 2}, 3);
        s.keyboard.wait_for_key(0);
        s.screen.set_pixel({3, 3}, 5);
    }),
              0);
    const PngImage early = read_png(file("early.png"));
    const PngImage late = read_png(file("late.png"));
    const PngImage end = read_png(file("end.png"));
    ASSERT_TRUE(early.read && late.read && end.read);
    // Each shot is pinned from both sides: the pixel drawn before its wait is there and the one
    // drawn after it is not.
    EXPECT_EQ(early.at(1, 1), 2);
    EXPECT_EQ(early.at(2, 2), 0);
    EXPECT_EQ(late.at(2, 2), 3);
    EXPECT_EQ(late.at(3, 3), 0);
    EXPECT_EQ(end.at(3, 3), 5);
}

TEST_F(HeadlessHostTest, PointerIsComposedOverTheShotWhenShownButNeverInVideoMemory) {
    BenchSetup setup;
    setup.script = "0.2 move 100 50\n";
    setup.shots = {{milliseconds(100), file("centre.png")},
                   {milliseconds(300), file("moved.png")},
                   {std::nullopt, file("hidden.png")}};
    Bench bench(std::move(setup));
    int under_pointer = -1;
    ASSERT_EQ(bench.run([&](services::Services& s) {
        s.screen.set_graphics_mode();
        // Colour 4 everywhere lets both the cleared and the lit pixels of the arrow stand out; on
        // a black screen the cleared ones could not be seen.
        s.screen.line({0, 0}, {639, 479}, 4, services::LineKind::FilledBox);
        auto& mouse = s.runtime.machine().mouse;
        mouse.show();
        // Read while the pointer stands on this very pixel. The shot shows 0 there, but the
        // program must still get 4.
        under_pointer = s.screen.read_pixel({320, 240});
        // Spans the shot at 0.1 s, the move at 0.2 s and the shot at 0.3 s, so the pointer stays
        // shown for both pictures.
        s.runtime.wait(milliseconds(500), platform::Wake::AtDeadline);
        mouse.hide();
    }),
              0);
    EXPECT_EQ(under_pointer, 4);
    EXPECT_EQ(bench.machine.vga.pixel(321, 241), 4);

    // The default arrow: its tip row clears two pixels; the next row clears three and lights
    // the middle one.
    const auto expect_arrow = [](const PngImage& image, int x, int y) {
        ASSERT_TRUE(image.read);
        EXPECT_EQ(image.at(x, y), 0);
        EXPECT_EQ(image.at(x + 1, y), 0);
        EXPECT_EQ(image.at(x + 2, y), 4);
        EXPECT_EQ(image.at(x, y + 1), 0);
        EXPECT_EQ(image.at(x + 1, y + 1), 15);
        EXPECT_EQ(image.at(x + 2, y + 1), 0);
        EXPECT_EQ(image.at(x + 3, y + 1), 4);
        EXPECT_EQ(image.at(x - 1, y), 4);
    };
    // No move has come by 0.1 s, so the pointer is still where it starts, at the centre of the 640
    // x 480 screen.
    expect_arrow(read_png(file("centre.png")), 320, 240);
    const PngImage moved = read_png(file("moved.png"));
    expect_arrow(moved, 100, 50);
    // This pixel was the arrow's lit one, 15, in the earlier shot.
    EXPECT_EQ(moved.at(321, 241), 4) << "nothing left where the pointer was";
    const PngImage hidden = read_png(file("hidden.png"));
    ASSERT_TRUE(hidden.read);
    EXPECT_EQ(hidden.count(4), kScreenWidth * kScreenHeight);
}

TEST_F(HeadlessHostTest, AShotThatCannotBeWrittenIsReported) {
    BenchSetup setup;
    // The host does not create the directory, so the write fails. The run must still end with code
    // 0, and the failure appears only in the list of problems, naming the file.
    setup.shots = {{std::nullopt, file("no-such-directory") / "x.png"}};
    Bench bench(std::move(setup));
    ASSERT_EQ(bench.run([](services::Services& s) { s.screen.set_graphics_mode(); }), 0);
    ASSERT_EQ(bench.shot_problems.size(), 1u);
    EXPECT_NE(bench.shot_problems[0].find("x.png"), std::string::npos);
}

}  // namespace
}  // namespace plim::headless
