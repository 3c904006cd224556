// What the window draws: the screen with the pointer composed over it as the screenshots compose
// it, only the areas that a newer screen changed, and the whole-factor enlargement into pixels of
// one to four bytes. Drawing only the changed areas must leave the same picture as drawing all.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <vector>

#include "hosts/picture/picture_scaler.h"
#include "hosts/picture/shown_screen.h"
#include "platform/frame.h"
#include "platform/machine.h"

namespace plim::picture {
namespace {

using platform::Framebuffer;
using platform::kScreenHeight;
using platform::kScreenWidth;

// Distinct in each of their four bytes, so that a byte put in the wrong place shows.
Texels test_texels() {
    Texels texels{};
    // Entry 0 is 0x01020384 and entry 15 is 0x102030C0. The added 0x80 keeps the lowest byte
    // between 0x84 and 0xC0, so that even a one-byte texel cannot be taken for the 0xEE that fills
    // a fresh Target.
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = 0x01020304u * static_cast<std::uint32_t>(i + 1) + 0x80u;
    }
    return texels;
}

// A plain reference: pixel (x, y) of the enlarged screen, as `bytes` bytes.
std::uint32_t expected_pixel(const Framebuffer& screen, const Texels& texels, int factor, int x,
                             int y, int bytes) {
    // Integer division maps each enlarged pixel back to its source: at factor 3, columns 6 to 8
    // all come from column 2.
    const std::uint32_t texel = texels[screen[static_cast<std::size_t>(y / factor) * kScreenWidth +
                                              static_cast<std::size_t>(x / factor)] &
                                       0x0F];
    // Narrow pixels keep the low bytes, so 3 bytes give the mask 0xFFFFFF. Four bytes are a case
    // of their own because shifting a 32-bit value by 32 is undefined.
    return bytes == 4 ? texel : texel & ((1u << (8 * bytes)) - 1);
}

// Reads a pixel in the machine's own byte order. The low bytes of a 32-bit value come last on a
// big-endian machine, so the copy skips 4 - bytes there; the bytes not copied stay zero, which
// matches the masked value of expected_pixel.
std::uint32_t read_pixel(const std::vector<std::uint8_t>& target, int pitch, int x, int y,
                         int bytes) {
    std::uint32_t value = 0;
    const int skipped = std::endian::native == std::endian::big ? 4 - bytes : 0;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&value) + skipped,
                target.data() + static_cast<std::ptrdiff_t>(y) * pitch + x * bytes,
                static_cast<std::size_t>(bytes));
    return value;
}

// A target of the whole enlarged screen, rows padded, filled with a value no texel has.
struct Target {
    Target(int factor, int bytes)
        : factor(factor),
          bytes(bytes),
          pitch(kScreenWidth * factor * bytes + 12),
          pixels(static_cast<std::size_t>(pitch) * kScreenHeight * factor, 0xEE) {}

    // The area is in screen pixels, and scale_area is given the address of the area's own first
    // pixel, not of the target's. For {630, 470} at factor 2 and 4 bytes that is row 940, byte
    // 5040 of the row.
    void draw(const Framebuffer& screen, const Texels& texels, Rect area) {
        scale_area(screen, texels, area, factor,
                   {pixels.data() + static_cast<std::ptrdiff_t>(area.y * factor) * pitch +
                        area.x * factor * bytes,
                    pitch, bytes});
    }
    // Pixels that differ from the enlarged `screen` inside `area` (in screen pixels), and pixels
    // outside it that were written.
    int wrong_pixels(const Framebuffer& screen, const Texels& texels, Rect area) const {
        int wrong = 0;
        // The fill as a pixel of this size: one byte shifts by 24 and leaves 0xEE. With 1 to 4
        // bytes the shift stays below 32.
        const std::uint32_t untouched = 0xEEEEEEEEu >> (8 * (4 - bytes));
        for (int y = 0; y < kScreenHeight * factor; ++y) {
            for (int x = 0; x < kScreenWidth * factor; ++x) {
                const bool inside = x / factor >= area.x && x / factor < area.x + area.width &&
                                    y / factor >= area.y && y / factor < area.y + area.height;
                const std::uint32_t expected =
                    inside ? expected_pixel(screen, texels, factor, x, y, bytes) : untouched;
                wrong += read_pixel(pixels, pitch, x, y, bytes) == expected ? 0 : 1;
            }
        }
        return wrong;
    }

    int factor;
    int bytes;
    // Twelve bytes more than a row of pixels needs, so code that takes the row's width for its
    // pitch goes wrong from the second row on. It must stay declared before pixels, whose size the
    // constructor computes from it.
    int pitch;
    std::vector<std::uint8_t> pixels;
};

Framebuffer random_screen(std::mt19937& random) {
    Framebuffer screen{};
    for (auto& pixel : screen) {
        pixel = static_cast<std::uint8_t>(random() & 0x0F);
    }
    return screen;
}

TEST(ScaleArea, EnlargesJustTheAreaAtEachFactorAndPixelSize) {
    // A fixed seed gives the same screen in every run, so a failure can be repeated.
    std::mt19937 random(7);
    const Framebuffer screen = random_screen(random);
    const Texels texels = test_texels();
    // The whole screen, a small area away from the edges, and one that ends exactly at the right
    // and bottom edges.
    const Rect areas[] = {{0, 0, kScreenWidth, kScreenHeight}, {1, 2, 3, 1}, {630, 470, 10, 10}};
    for (int factor = 1; factor <= 3; ++factor) {
        for (int bytes = 1; bytes <= 4; ++bytes) {
            for (const Rect& area : areas) {
                // A fresh target for each case: pixels outside the area are expected to hold the
                // fill still, so an earlier drawing would count as wrong.
                Target target(factor, bytes);
                target.draw(screen, texels, area);
                EXPECT_EQ(target.wrong_pixels(screen, texels, area), 0)
                    << "factor " << factor << ", " << bytes << " bytes, area at " << area.x << ","
                    << area.y;
            }
        }
    }
}

// One present's worth of the machine's state.
struct Step {
    const char* name;
    void (*change)(platform::Machine& machine);
    // What the update must report: the whole picture to be redrawn, nothing at all, or, with both
    // false, some changed areas.
    bool everything;
    bool none;
};

void move_pointer(platform::Machine& machine, int dx, int dy) {
    const auto p = machine.mouse.position();
    machine.mouse.move_to({p.x + dx, p.y + dy});
}

// The pointer mask sets only the border of the 16 by 16 square: 0x8001 is the first and last
// column, 0xFFFF a full row. With the hot spot at its middle, the later moves into the corners
// push the square over the edges; at (639, 479) just 9 of its columns and rows are left on the
// screen.
platform::PointerShape hollow_square() {
    platform::PointerShape shape;
    shape.screen_mask.fill(0x0000);
    shape.pointer_mask.fill(0x8001);
    shape.pointer_mask[0] = shape.pointer_mask[15] = 0xFFFF;
    shape.hot_spot_column = 8;
    shape.hot_spot_row = 8;
    return shape;
}

// The steps run in this order on one machine, and each expectation rests on the state the earlier
// ones left. The hidden pointer, for example, is moved and reshaped with nothing to redraw, and
// both changes must show up once it is shown again. A step put in between can change what later
// ones should report.
const Step kSteps[] = {
    {"first screen", [](platform::Machine&) {}, true, false},
    {"nothing new", [](platform::Machine&) {}, false, true},
    {"pointer shown", [](platform::Machine& m) { m.mouse.show(); }, false, false},
    {"nothing new with the pointer", [](platform::Machine&) {}, false, true},
    {"pointer moved", [](platform::Machine& m) { move_pointer(m, 5, 3); }, false, false},
    {"pointer moved far", [](platform::Machine& m) { move_pointer(m, -200, 150); }, false, false},
    {"a row drawn", [](platform::Machine& m) { m.vga.fill_span(100, 50, 300, 4); }, false, false},
    {"rows far apart",
     [](platform::Machine& m) {
         // Opposite corners, and two short spans three rows apart whose columns do not overlap.
         m.vga.set_pixel(0, 0, 9);
         m.vga.set_pixel(639, 479, 9);
         m.vga.fill_span(300, 200, 2, 12);
         m.vga.fill_span(310, 203, 2, 12);
     },
     false, false},
    {"drawn under the pointer",
     [](platform::Machine& m) {
         const auto p = m.mouse.position();
         m.vga.fill_span(p.x, p.y + 1, 10, 14);
     },
     false, false},
    {"drawn under the pointer with its own colours",
     [](platform::Machine& m) {
         const auto p = m.mouse.position();
         // The exclusive or always gives a different colour, 4 becoming 11 for instance, so the
         // screen under the pointer really changes.
         m.vga.set_pixel(p.x, p.y, m.vga.pixel(p.x, p.y) ^ 0x0F);
     },
     false, false},
    {"new shape", [](platform::Machine& m) { m.mouse.set_shape(hollow_square()); }, false, false},
    {"into the top left corner",
     [](platform::Machine& m) {
         m.mouse.move_to({0, 0});
     },
     false, false},
    {"into the bottom right corner",
     [](platform::Machine& m) {
         m.mouse.move_to({639, 479});
     },
     false, false},
    {"palette entry",
     [](platform::Machine& m) {
         // No pixel's index changes, but the colour an index stands for does, so the whole picture
         // has to be redrawn.
         m.vga.set_palette_entry(4, {1, 2, 3});
     },
     true, false},
    {"pointer hidden", [](platform::Machine& m) { m.mouse.hide(); }, false, false},
    {"hidden pointer moved", [](platform::Machine& m) { move_pointer(m, -300, -300); }, false,
     true},
    {"hidden pointer given a shape",
     [](platform::Machine& m) { m.mouse.set_shape(platform::kDefaultPointer); }, false, true},
    {"pointer shown where it was moved", [](platform::Machine& m) { m.mouse.show(); }, false,
     false},
    {"screen cleared", [](platform::Machine& m) { m.vga.clear(); }, false, false},
};

// Right and bottom edges are exclusive, so an area of width 1 at x holds column x alone.
bool inside_any(const std::vector<Rect>& areas, int x, int y) {
    for (const Rect& a : areas) {
        if (x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) {
            return true;
        }
    }
    return false;
}

// Through a sequence of screens: the picture is the screenshot's, every pixel that changed lies
// in a changed area, and enlarging only those areas keeps a copy equal to the whole screen
// enlarged.
TEST(ShownScreen, ChangesOnlyWhereThePictureChangedAndEqualsTheScreenshot) {
    platform::Machine machine;
    machine.vga.set_mode(platform::DisplayMode::Graphics640x480x16);
    // Coloured rows give the pointer something other than a blank screen to be composed over and
    // to uncover when it moves.
    for (int y = 0; y < kScreenHeight; y += 7) {
        machine.vga.fill_span(0, y, kScreenWidth, static_cast<std::uint8_t>(y % 16));
    }
    ShownScreen shown;
    // Kept through all the steps and never cleared, as a window's contents would be: an area left
    // out at one step stays wrong in it.
    Target kept(2, 4);
    const Texels texels = test_texels();
    Framebuffer before{};
    for (const Step& step : kSteps) {
        step.change(machine);
        const ScreenChange change = shown.update(machine.vga, machine.mouse.shape(),
                                                 machine.mouse.visible(), machine.mouse.position());
        // The picture is compared with one composed separately from the machine, not with anything
        // ShownScreen computed.
        const Framebuffer expected = platform::visible_screen(machine);
        EXPECT_EQ(shown.picture(), expected) << step.name;
        EXPECT_EQ(shown.palette(), machine.vga.palette()) << step.name;
        EXPECT_EQ(change.everything, step.everything) << step.name;
        EXPECT_EQ(change.none(), step.none) << step.name;
        int missed = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const auto i = static_cast<std::size_t>(y) * kScreenWidth + x;
                // Counts pixels that differ from the previous step's picture and lie in no
                // reported area. When everything is reported there is nothing to miss, which also
                // covers the first step, where before is just zeros.
                missed += before[i] != expected[i] && !change.everything &&
                                  !inside_any(change.areas, x, y)
                              ? 1
                              : 0;
            }
        }
        EXPECT_EQ(missed, 0) << step.name;
        for (const Rect& area : change.areas) {
            // The areas go straight to drawing into a buffer of exactly the screen's size, so none
            // may be empty or reach past an edge.
            EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.width > 0 && area.height > 0 &&
                        area.x + area.width <= kScreenWidth &&
                        area.y + area.height <= kScreenHeight)
                << step.name;
        }
        if (change.everything) {
            kept.draw(shown.picture(), texels, {0, 0, kScreenWidth, kScreenHeight});
        }
        for (const Rect& area : change.areas) {
            kept.draw(shown.picture(), texels, area);
        }
        // Checks the whole screen, not just the areas, so that stale pixels elsewhere are found as
        // well.
        EXPECT_EQ(kept.wrong_pixels(expected, texels, {0, 0, kScreenWidth, kScreenHeight}), 0)
            << step.name;
        before = expected;
    }
}

// Small changes give small areas: a moved pointer two squares, a drawn row its own columns.
TEST(ShownScreen, ChangedAreasAreNoLargerThanTheChange) {
    platform::Machine machine;
    machine.mouse.show();
    ShownScreen shown;
    const auto update = [&] {
        return shown.update(machine.vga, machine.mouse.shape(), machine.mouse.visible(),
                            machine.mouse.position());
    };
    // The first update takes the whole screen; it is done here so that the following ones report
    // areas only.
    update();
    machine.mouse.move_to({100, 100});
    // The square the pointer left at (320, 240) comes before the one it entered; the comparison
    // depends on this order.
    EXPECT_EQ(update().areas, (std::vector<Rect>{{320, 240, 16, 16}, {100, 100, 16, 16}}));
    machine.vga.fill_span(200, 300, 40, 3);
    machine.vga.fill_span(210, 305, 5, 3);  // near enough to join the row above
    machine.vga.set_pixel(7, 400, 3);
    // Rows 300 and 305 join into one area 6 rows high, and columns 210 to 214 lie within 200 to
    // 239, so it stays 40 wide. Row 400 is too far off and keeps its own single pixel. The
    // pointer, which did not move, adds nothing.
    EXPECT_EQ(update().areas, (std::vector<Rect>{{200, 300, 40, 6}, {7, 400, 1, 1}}));
    machine.mouse.move_to({635, 475});
    // Cut at the edges: from 635 to 640 and from 475 to 480 leaves 5 by 5.
    EXPECT_EQ(update().areas, (std::vector<Rect>{{100, 100, 16, 16}, {635, 475, 5, 5}}));
}

// Only rows written since the last update are looked at: a fresh machine's screen, whose rows
// have been written as often as the last machine's, is taken whole when the screen is told.
TEST(ShownScreen, TakesAnotherMachinesScreenWholeWhenTold) {
    ShownScreen shown;
    const auto update = [&](const platform::Machine& machine) {
        return shown.update(machine.vga, machine.mouse.shape(), machine.mouse.visible(),
                            machine.mouse.position());
    };
    platform::Machine first;
    first.vga.fill_span(0, 10, 5, 3);
    update(first);
    platform::Machine second;
    second.vga.fill_span(0, 10, 5, 4);
    // The test means something only while the counts are equal: the rows hold colours 3 and 4, and
    // the counts cannot tell them apart. If this fails, what follows would prove nothing.
    ASSERT_EQ(second.vga.row_writes(), first.vga.row_writes());
    shown.take_whole_next();
    EXPECT_TRUE(update(second).everything);
    EXPECT_EQ(shown.picture(), platform::visible_screen(second));
    // The row's count goes up but its pixels stay the same, and that must be reported as no
    // change.
    second.vga.fill_span(0, 10, 5, 4);  // written again the same
    EXPECT_TRUE(update(second).none());
}

// Random screens, strokes, text and pointer moves against the screenshot of each.
TEST(ShownScreen, KeepsTheScreenshotThroughRandomChanges) {
    std::mt19937 random(11);
    platform::Machine machine;
    machine.mouse.show();
    ShownScreen shown;
    Target kept(1, 4);
    const Texels texels = test_texels();
    for (int round = 0; round < 200; ++round) {
        // None to three strokes, so some rounds bring little or nothing new.
        const int strokes = static_cast<int>(random() % 4);
        for (int i = 0; i < strokes; ++i) {
            const int x = static_cast<int>(random() % kScreenWidth);
            const int y = static_cast<int>(random() % kScreenHeight);
            // At least one pixel and at most up to the right edge: from x = 639 the remainder is
            // by 1, and the count is 1.
            const int count = 1 + static_cast<int>(random() % (kScreenWidth - x));
            machine.vga.fill_span(x, y, count, static_cast<std::uint8_t>(random() & 0x0F));
        }
        if (random() % 8 == 0) {  // text, now and then to the bottom row, which scrolls
            machine.vga.put_char(static_cast<unsigned char>('A' + random() % 26), 15);
            if (random() % 2 == 0) {
                machine.vga.new_line();
            }
        }
        if (random() % 2 == 0) {
            // Asks for positions from -8 on, so that places beyond the left and top edges are
            // tried too.
            machine.mouse.move_to({static_cast<int>(random() % kScreenWidth) - 8,
                                   static_cast<int>(random() % kScreenHeight) - 8});
        }
        const ScreenChange change = shown.update(machine.vga, machine.mouse.shape(),
                                                 machine.mouse.visible(), machine.mouse.position());
        if (change.everything) {
            kept.draw(shown.picture(), texels, {0, 0, kScreenWidth, kScreenHeight});
        }
        for (const Rect& area : change.areas) {
            kept.draw(shown.picture(), texels, area);
        }
        // Stops at the first bad round, because kept carries a wrong pixel on and the later rounds
        // would fail for the same cause.
        ASSERT_EQ(kept.wrong_pixels(platform::visible_screen(machine), texels,
                                    {0, 0, kScreenWidth, kScreenHeight}),
                  0)
            << "round " << round;
    }
}

}  // namespace
}  // namespace plim::picture
