#pragma once
// The VGA adapter: 640 x 480 colour numbers, the DAC palette, the display mode and the BIOS
// text output (80 x 30 cells of 8 x 16 pixels in graphics mode).

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/palette.h"

namespace plim::platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kTextRows = 30;
inline constexpr int kTextColumns = 80;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

using Framebuffer = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;
// For each row, how many times it was written since the adapter was made.
using RowWrites = std::array<std::uint32_t, kScreenHeight>;

enum class DisplayMode { Text, Graphics640x480x16 };

struct TextCursor {
    int row = 1;     // 1 to kTextRows
    int column = 1;  // 1 to kTextColumns
    friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

class Vga {
  public:
    DisplayMode mode() const { return mode_; }
    // Selects a mode: the screen cleared to colour 0, the standard palette, the cursor top left.
    void set_mode(DisplayMode mode);
    // All pixels colour 0 and the cursor top left.
    void clear();

    static constexpr bool on_screen(int x, int y) {
        return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
    }
    std::uint8_t pixel(int x, int y) const { return framebuffer_[index(x, y)]; }
    void set_pixel(int x, int y, std::uint8_t colour) {
        framebuffer_[index(x, y)] = colour & 0x0F;
        ++row_writes_[static_cast<std::size_t>(y)];
    }
    // Colours `count` pixels of row y from column x; the span must lie on the screen.
    void fill_span(int x, int y, int count, std::uint8_t colour) {
        std::uint8_t* const first = framebuffer_.data() + index(x, y);
        const auto colour_number = static_cast<std::uint8_t>(colour & 0x0F);
        if (count >= 4 && count <= 8) {
            // Two stores of four that overlap: the narrow boxes of the time bar, row by row.
            const std::uint32_t four = 0x0101'0101U * colour_number;
            std::memcpy(first, &four, sizeof four);
            std::memcpy(first + count - 4, &four, sizeof four);
        } else {
            std::memset(first, colour_number, static_cast<std::size_t>(count));
        }
        ++row_writes_[static_cast<std::size_t>(y)];
    }
    // The `count` colours of row y from column x; the span must lie on the screen.
    std::span<const std::uint8_t> pixels(int x, int y, int count) const {
        return std::span(framebuffer_).subspan(index(x, y), static_cast<std::size_t>(count));
    }
    // Writes the colours to row y from column x; the span must lie on the screen.
    void write_span(int x, int y, std::span<const std::uint8_t> colours);
    const Framebuffer& framebuffer() const { return framebuffer_; }
    // A row whose count is the same as at an earlier look shows what it showed then, so that
    // whoever shows the screen need look at no other row.
    const RowWrites& row_writes() const { return row_writes_; }

    const Palette& palette() const { return palette_; }
    void set_palette_entry(int index, Rgb6 colour) { palette_.at(index) = colour; }
    void reset_palette() { palette_ = kStandardPalette; }

    TextCursor cursor() const { return cursor_; }
    void set_cursor(TextCursor cursor) { cursor_ = cursor; }
    // Writes the character's glyph in `colour` on colour 0 at the cursor and moves the cursor on,
    // wrapping at the end of the row.
    void put_char(unsigned char ch, std::uint8_t colour);
    // Moves the cursor to the start of the next row, scrolling the screen up at the bottom.
    void new_line();

  private:
    static constexpr std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
    }
    void scroll_up_one_row();
    void count_every_row();

    DisplayMode mode_ = DisplayMode::Text;
    Framebuffer framebuffer_{};
    RowWrites row_writes_{};
    Palette palette_ = kStandardPalette;
    TextCursor cursor_{};
};

}  // namespace plim::platform
