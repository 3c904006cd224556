/*
 * Runs the picture viewer with command lines on a machine whose disk is in memory, then checks the
 * VGA state, the console's lines and the number of waits for a key. The fixture encodes its
 * pictures with planar_file, and expect_screen_shows compares the screen with the same grids, so
 * the expected pixels do not pass through the decoder. The parameterised fixtures build on it, one
 * for where a picture lands and one for command lines that are refused.
 */
#include "platform/picture_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "pcx_files.h"
#include "platform/pcx_decoder.h"
#include "program_console.h"

namespace plim::test {
namespace {

using platform::DisplayMode;
using platform::kScreenHeight;
using platform::kScreenWidth;

// A picture larger than the screen, one smaller, and a damaged file, on the disk of a machine
// whose screen shows a mark to tell whether the viewer touched it.
class PictureViewer : public ::testing::Test {
  protected:
    // setup() is static because it runs before any member exists; the machine receives its filled
    // disk at construction.
    PictureViewer() : machine(setup()) {
        machine.vga.set_mode(DisplayMode::Graphics640x480x16);
        machine.vga.set_pixel(3, 4, 9);
        // This entry and the pixel above are the mark that expect_screen_untouched looks for, so
        // change them together. Entry 9 of odd_palette() has red 148, or 37 in 6 bits, so loading
        // a picture's palette would show.
        machine.vga.set_palette_entry(9, {1, 2, 3});
    }

    static platform::MachineSetup setup() {
        platform::MachineSetup setup;
        auto damaged = planar_file(small(), 4).bytes();
        // The rest of the file stays valid, so the wrong first byte is the only reason to refuse
        // it.
        damaged[0] = std::byte{0x0B};
        setup.disk = std::make_shared<MemoryDisk>(std::map<std::string, std::vector<std::byte>>{
            {"BIG.PCX", planar_file(big(), 4).bytes()},
            {"SMALL.PCX", planar_file(small(), 4, 1).bytes()},
            {"BAD.PCX", damaged},
        });
        return setup;
    }
    // Larger than the 640x480 screen both ways, so it has to be clipped. Neither this width nor
    // that of small() is a multiple of 8, which leaves junk bits at the end of the lines.
    static PixelGrid big() { return pattern(700, 500, 16); }
    static PixelGrid small() { return pattern(21, 9, 16); }

    void run(std::string_view arguments) {
        platform::run_picture_viewer(machine, console, arguments);
    }

    // The screen shows `picture` with its point (left, top) at the top-left corner, and colour 0
    // where the picture does not reach.
    void expect_screen_shows(const PixelGrid& picture, int left, int top) const {
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const int px = x + left;
                const int py = y + top;
                // The bounds are tested before at() is called, since the grid does not check them.
                // With an offset of 700 on the 700-pixel picture px starts at 700, so the whole
                // screen must be 0.
                const int expected =
                    px < picture.width && py < picture.height ? picture.at(px, py) : 0;
                // A mismatch ends only this helper; the calling test goes on with its next line.
                ASSERT_EQ(machine.vga.pixel(x, y), expected) << "at " << x << "," << y;
            }
        }
    }

    void expect_screen_untouched() const {
        EXPECT_EQ(machine.vga.mode(), DisplayMode::Graphics640x480x16);
        EXPECT_EQ(machine.vga.pixel(3, 4), 9);
        EXPECT_EQ(machine.vga.palette()[9], (platform::Rgb6{1, 2, 3}));
    }

    platform::Machine machine;
    RecordingConsole console;
};

TEST_F(PictureViewer, ShowsThePictureWithItsPaletteAndKeepsIt) {
    // Starts from text mode, so the viewer has to switch to graphics by itself.
    machine.vga.set_mode(DisplayMode::Text);
    run(" /v:M /k BIG.PCX");
    EXPECT_EQ(machine.vga.mode(), DisplayMode::Graphics640x480x16);
    expect_screen_shows(big(), 0, 0);
    for (std::size_t entry = 0; entry < 16; ++entry) {
        const platform::Rgb8 colour = odd_palette()[entry];
        // The VGA palette has 6 bits a channel: entry 0 has red 13 and blue 70, which become 3 and
        // 17.
        EXPECT_EQ(machine.vga.palette()[entry].red, colour.red >> 2);
        EXPECT_EQ(machine.vga.palette()[entry].blue, colour.blue >> 2);
    }
    EXPECT_EQ(console.waits, 0);
    EXPECT_TRUE(console.lines.empty());
}

// `left` and `top` repeat the /d: values inside `arguments` and have to be kept equal to them by
// hand.
struct Placement {
    const char* name;
    const char* arguments;
    bool big;
    int left;
    int top;
};

void PrintTo(const Placement& param, std::ostream* out) {
    *out << param.name;
}

// PictureViewer already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PicturePlacement : public PictureViewer, public ::testing::WithParamInterface<Placement> {};

TEST_P(PicturePlacement, PutsThePicturesPointAtTheTopLeftAndClips) {
    const Placement& placement = GetParam();
    run(placement.arguments);
    EXPECT_TRUE(console.lines.empty());
    expect_screen_shows(placement.big ? big() : small(), placement.left, placement.top);
}

// With /d:699,499 only the picture's last pixel is left, at the top-left corner; its value is
// 353393 mod 16 = 1, which differs from the empty colour 0.
INSTANTIATE_TEST_SUITE_P(
    Viewer, PicturePlacement,
    ::testing::Values(
        Placement{"BigAtOrigin", "/v:M /k BIG.PCX", true, 0, 0},
        Placement{"BigShifted", "/v:M /k /d:50,30 BIG.PCX", true, 50, 30},
        Placement{"BigBottomRightCorner", "/v:M /k /d:699,499 BIG.PCX", true, 699, 499},
        Placement{"BigPastItsEnd", "/k /v:M /d:700,0 BIG.PCX", true, 700, 0},
        Placement{"SmallPadded", "/v:M /k SMALL.PCX", false, 0, 0},
        Placement{"SmallShifted", "/v:M /k /d:5,2 SMALL.PCX", false, 5, 2},
        Placement{"LargestOffset", "/v:M /k /d:65535,65535 SMALL.PCX", false, 65535, 65535}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureViewer, WithoutKeepItWaitsForAKeyThenPutsBackTheModeItFound) {
    machine.vga.set_mode(DisplayMode::Text);
    bool shown_while_waiting = false;
    // The picture has to be sampled during the wait, because the mode is put back before run()
    // returns. Pixel (1, 0) has the value 3, so a blank screen would not pass.
    console.on_wait = [&] {
        shown_while_waiting = machine.vga.mode() == DisplayMode::Graphics640x480x16 &&
                              machine.vga.pixel(1, 0) == big().at(1, 0);
    };
    run("/v:M BIG.PCX");
    EXPECT_EQ(console.waits, 1);
    EXPECT_TRUE(shown_while_waiting);
    EXPECT_EQ(machine.vga.mode(), DisplayMode::Text);
    EXPECT_EQ(machine.vga.pixel(1, 0), 0);
}

TEST_F(PictureViewer, OptionsInAnyCaseAndRunTogether) {
    run("/K/V:m/D:1,2 small.pcx");
    EXPECT_EQ(console.lines, std::vector<std::string>{"small.pcx not found"});  // the disk's case

    // The lines add up over runs, so the first run's message must go before the second is checked.
    console.lines.clear();
    run("/K/V:m/D:1,2 SMALL.PCX");
    EXPECT_TRUE(console.lines.empty());
    EXPECT_EQ(console.waits, 0);
    expect_screen_shows(small(), 1, 2);
}

struct Refusal {
    const char* name;
    const char* arguments;
    const char* message;
};

void PrintTo(const Refusal& param, std::ostream* out) {
    *out << param.name;
}

class ViewerRefusals : public PictureViewer, public ::testing::WithParamInterface<Refusal> {};

// Comparing the whole list demands exactly one line, and no wait for a key even where /k is
// absent.
TEST_P(ViewerRefusals, TellWhatIsWrongInOneLineAndLeaveTheScreen) {
    run(GetParam().arguments);
    EXPECT_EQ(console.lines, std::vector<std::string>{GetParam().message});
    EXPECT_EQ(console.waits, 0);
    expect_screen_untouched();
}

// Messages quote the option or file name as typed. 65536 is one more than the largest offset that
// the placement cases accept, and with two files the second is the one named.
INSTANTIATE_TEST_SUITE_P(
    Viewer, ViewerRefusals,
    ::testing::Values(
        Refusal{"OtherVideoMode", "/v:Q /k BIG.PCX", "Video mode Q not available, only /v:M"},
        Refusal{"VideoModeMissing", "/v /k BIG.PCX", "Bad video mode /v, only /v:M"},
        Refusal{"VideoModeTooLong", "/v:MM /k BIG.PCX", "Bad video mode /v:MM, only /v:M"},
        Refusal{"UnknownOption", "/v:M /x BIG.PCX", "Unknown option /x"},
        Refusal{"KeepWithValue", "/k:1 BIG.PCX", "Unknown option /k:1"},
        Refusal{"LoneSwitch", "/ BIG.PCX", "Unknown option /"},
        Refusal{"PositionWithoutComma", "/d:12 BIG.PCX", "Bad picture position /d:12, use /d:X,Y"},
        Refusal{"NegativePosition", "/d:1,-2 BIG.PCX", "Bad picture position /d:1,-2, use /d:X,Y"},
        Refusal{"PositionNotANumber", "/d:a,2 BIG.PCX", "Bad picture position /d:a,2, use /d:X,Y"},
        Refusal{"PositionTooLarge", "/d:65536,0 BIG.PCX",
                "Bad picture position /d:65536,0, use /d:X,Y"},
        Refusal{"NoFile", " /v:M /k", "No picture file given"},
        Refusal{"TwoFiles", "/k BIG.PCX SMALL.PCX", "Too many file names: SMALL.PCX"},
        Refusal{"MissingFile", "/v:M /k NOPE.PCX", "NOPE.PCX not found"},
        Refusal{"DamagedFile", "/v:M /k BAD.PCX", "BAD.PCX: not a PCX file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plim::test
