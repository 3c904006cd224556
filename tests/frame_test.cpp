// The screen as the player sees it: the pointer composed over the framebuffer, its masks, hot
// spot and the screen edges.

#include <gtest/gtest.h>

#include "platform/frame.h"

namespace plim::platform {
namespace {

Framebuffer filled(std::uint8_t colour) {
    Framebuffer pixels{};
    pixels.fill(colour);
    return pixels;
}

std::uint8_t at(const Framebuffer& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
}

// Row 0: the screen mask clears column 0 only, the pointer mask flips columns 0 and 15.
// Every other row keeps the screen and flips nothing.
PointerShape corner_marks(int hot_spot_column, int hot_spot_row) {
    PointerShape shape;
    shape.screen_mask.fill(0xFFFF);
    shape.screen_mask[0] = 0x7FFF;
    shape.pointer_mask[0] = 0x8001;
    shape.hot_spot_column = hot_spot_column;
    shape.hot_spot_row = hot_spot_row;
    return shape;
}

TEST(ComposePointer, ScreenMaskAndsPointerMaskXorsFromTheHotSpot) {
    Framebuffer pixels = filled(5);
    compose_pointer(pixels, corner_marks(3, 2), {10, 10});
    // The image's top-left lies at (10 - 3, 10 - 2).
    EXPECT_EQ(at(pixels, 7, 8), 15);   // (5 AND 0) XOR 15
    EXPECT_EQ(at(pixels, 8, 8), 5);    // kept
    EXPECT_EQ(at(pixels, 22, 8), 10);  // (5 AND 15) XOR 15
    EXPECT_EQ(at(pixels, 23, 8), 5);   // beyond the image
    EXPECT_EQ(at(pixels, 7, 9), 5);
    EXPECT_EQ(at(pixels, 6, 8), 5);
}

TEST(ComposePointer, IsClippedAtTheScreenEdges) {
    struct Case {
        PointerPosition position;
        int hot_spot;
        int x;  // where column 0 of row 0 lands, if on the screen
        int y;
    };
    const Case cases[] = {
        {{0, 0}, 0, 0, 0},
        {{639, 479}, 0, 639, 479},
        {{0, 0}, 5, -5, -5},  // the image starts off the top-left corner
        {{630, 0}, 0, 630, 0},
    };
    for (const auto& c : cases) {
        Framebuffer pixels = filled(1);
        compose_pointer(pixels, corner_marks(c.hot_spot, c.hot_spot), c.position);
        int changed = 0;
        for (const auto p : pixels) {
            changed += p != 1;
        }
        const int expected =
            (Vga::on_screen(c.x, c.y) ? 1 : 0) + (Vga::on_screen(c.x + 15, c.y) ? 1 : 0);
        EXPECT_EQ(changed, expected) << c.position.x << ", " << c.position.y;
        if (Vga::on_screen(c.x, c.y)) {
            EXPECT_EQ(at(pixels, c.x, c.y), 15);
        }
    }
}

TEST(VisibleScreen, ShowsThePointerOnlyWhileTheDriverShowsIt) {
    Machine machine;
    machine.vga.fill_span(0, 240, kScreenWidth, 2);
    machine.mouse.set_shape(corner_marks(0, 0));
    EXPECT_EQ(visible_screen(machine), machine.vga.framebuffer()) << "hidden at the start";
    machine.mouse.show();
    EXPECT_EQ(at(visible_screen(machine), 320, 240), 15);
    machine.mouse.hide();
    machine.mouse.hide();
    machine.mouse.show();
    EXPECT_EQ(visible_screen(machine), machine.vga.framebuffer()) << "two hides need two shows";
    machine.mouse.show();
    machine.mouse.show();  // never above shown
    machine.mouse.hide();
    EXPECT_EQ(visible_screen(machine), machine.vga.framebuffer());
    EXPECT_EQ(machine.vga.pixel(320, 240), 2) << "video memory never holds the pointer";
}

}  // namespace
}  // namespace plim::platform
