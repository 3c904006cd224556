/*
 * Draws the mouse pointer over the framebuffer in software. visible_screen takes the screen's
 * pixels and, while the driver shows the pointer, has compose_pointer change them in place.
 */
#include "platform/frame.h"

namespace plim::platform {

void compose_pointer(Framebuffer& pixels, const PointerShape& shape, PointerPosition position) {
    // The hot spot lands on the position, so the image's corner can lie off the screen; the loops
    // clip it pixel by pixel.
    const int left = position.x - shape.hot_spot_column;
    const int top = position.y - shape.hot_spot_row;
    for (int row = 0; row < 16; ++row) {
        const int y = top + row;
        if (y < 0 || y >= kScreenHeight) {
            continue;
        }
        const auto screen_row = shape.screen_mask[static_cast<std::size_t>(row)];
        const auto pointer_row = shape.pointer_mask[static_cast<std::size_t>(row)];
        for (int column = 0; column < 16; ++column) {
            const int x = left + column;
            if (x < 0 || x >= kScreenWidth) {
                continue;
            }
            const int bit = 15 - column;
            // With screen and pointer bits 0,0 the pixel becomes 0, with 0,1 it becomes 15, with
            // 1,0 it stays, and with 1,1 it is inverted, so 5 becomes 10.
            const std::uint8_t and_mask = ((screen_row >> bit) & 1) ? 0x0F : 0x00;
            const std::uint8_t xor_mask = ((pointer_row >> bit) & 1) ? 0x0F : 0x00;
            auto& pixel = pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
            pixel = static_cast<std::uint8_t>((pixel & and_mask) ^ xor_mask);
        }
    }
}

Framebuffer visible_screen(const Machine& machine) {
    Framebuffer pixels = machine.vga.framebuffer();
    if (machine.mouse.visible()) {
        compose_pointer(pixels, machine.mouse.shape(), machine.mouse.position());
    }
    return pixels;
}

}  // namespace plim::platform
