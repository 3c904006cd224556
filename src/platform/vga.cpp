/*
 * Changes the emulated screen: mode, pixels and text, the text being drawn as glyphs into the same
 * framebuffer. The changes also raise the counts of the rows they touch, by which a host knows
 * what to show again.
 */
#include "platform/vga.h"

#include <algorithm>

#include "platform/font.h"

namespace plim::platform {

void Vga::set_mode(DisplayMode mode) {
    mode_ = mode;
    reset_palette();
    clear();
}

void Vga::clear() {
    framebuffer_.fill(0);
    count_every_row();
    cursor_ = {};
}

void Vga::write_span(int x, int y, std::span<const std::uint8_t> colours) {
    const auto first = framebuffer_.begin() + static_cast<std::ptrdiff_t>(index(x, y));
    std::transform(colours.begin(), colours.end(), first,
                   [](std::uint8_t colour) { return static_cast<std::uint8_t>(colour & 0x0F); });
    ++row_writes_[static_cast<std::size_t>(y)];
}

void Vga::count_every_row() {
    for (auto& count : row_writes_) {
        ++count;
    }
}

void Vga::put_char(unsigned char ch, std::uint8_t colour) {
    const Glyph& glyph = kFont8x16[ch];
    // The cursor counts from 1, pixels from 0: column 80 starts at pixel 632.
    const int left = (cursor_.column - 1) * kCellWidth;
    const int top = (cursor_.row - 1) * kCellHeight;
    for (int row = 0; row < kCellHeight; ++row) {
        for (int column = 0; column < kCellWidth; ++column) {
            const bool lit = (glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1;
            set_pixel(left + column, top + row, lit ? colour : 0);
        }
    }
    // Wrapping happens right after column 80 is filled, so the cursor stays in range, and a
    // character in the bottom right cell scrolls the screen at once.
    if (++cursor_.column > kTextColumns) {
        new_line();
    }
}

void Vga::new_line() {
    cursor_.column = 1;
    if (cursor_.row < kTextRows) {
        ++cursor_.row;
    } else {
        scroll_up_one_row();
    }
}

void Vga::scroll_up_one_row() {
    const auto row_bytes = static_cast<std::ptrdiff_t>(kScreenWidth) * kCellHeight;
    // The ranges overlap, which std::copy allows here because the destination starts before the
    // source.
    std::copy(framebuffer_.begin() + row_bytes, framebuffer_.end(), framebuffer_.begin());
    std::fill(framebuffer_.end() - row_bytes, framebuffer_.end(), std::uint8_t{0});
    count_every_row();
}

}  // namespace plim::platform
