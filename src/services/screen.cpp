/*
 * Carries out the program's drawing and text operations, each as one request of the run-time.
 * Drawing operations check the mode and their arguments first, then turn points into pixels and
 * paint through raster or the Vga. A failed check ends the program by an exception, so the code
 * after it can rely on what was checked. Lines, circles, fills and single pixels leave their point
 * in last_point_, where line_to and flood_fill_at_last_point start; capturing, stamping and
 * reading a pixel leave it alone.
 */
#include "services/screen.h"

#include <algorithm>
#include <array>
#include <span>

#include "services/numbers.h"
#include "services/raster.h"

namespace plim::services {

using platform::DisplayMode;
using platform::kScreenHeight;
using platform::kScreenWidth;

namespace {

constexpr Point kScreenCentre = {kScreenWidth / 2, kScreenHeight / 2};

// Turns a row of picture colours into the colours stamped over the screen's row.
void combine(StampAction action, std::span<const std::uint8_t> screen_row,
             std::span<std::uint8_t> pictures) {
    // Runs one operation over the whole row and writes the results over the picture colours, so
    // the action is chosen once per row and not once per pixel.
    const auto each = [&](auto result) {
        for (std::size_t x = 0; x < pictures.size(); ++x) {
            pictures[x] = static_cast<std::uint8_t>(result(screen_row[x], pictures[x]));
        }
    };
    switch (action) {
        case StampAction::Or:
            each([](unsigned screen, unsigned picture) { return screen | picture; });
            break;
        case StampAction::And:
            each([](unsigned screen, unsigned picture) { return screen & picture; });
            break;
        case StampAction::Inverted:
            // The screen plays no part; the mask keeps the four colour bits, so picture colour 5
            // becomes 10 and 0 becomes 15.
            each([](unsigned, unsigned picture) { return ~picture & 0x0F; });
            break;
        case StampAction::Replace:
            // The row already holds the picture's colours, which are written as they are.
            break;
        case StampAction::Xor:
            // Stamping the same picture twice restores the screen: 12 ^ 10 is 6, and 6 ^ 10 is 12
            // again.
            each([](unsigned screen, unsigned picture) { return screen ^ picture; });
            break;
    }
}

}  // namespace

std::uint8_t Screen::stroke_colour(int colour) const {
    if (colour == kCurrentColour) {
        return runtime_.text_colour();
    }
    // Only the low byte counts, and it is capped at 15: 16 gives 15, 256 gives 0 and 20 gives 15.
    return static_cast<std::uint8_t>(std::min(colour & 0xFF, 15));
}

// Returns only in graphics mode. It must run inside the request, ahead of any painting or change
// of state.
void Screen::require_graphics(std::string_view where) {
    if (runtime_.machine().vga.mode() != DisplayMode::Graphics640x480x16) {
        runtime_.fail(RunTimeError::IllegalFunctionCall, where);
    }
}

void Screen::set_graphics_mode() {
    runtime_.request([&] {
        runtime_.machine().vga.set_mode(DisplayMode::Graphics640x480x16);
        runtime_.set_text_colour(15);
        // The window and the last point start afresh with the mode, so no coordinates set earlier
        // carry over into new drawing.
        window_ = {};
        last_point_ = kScreenCentre;
    });
}

void Screen::set_window(Point first, Point second) {
    runtime_.request([&] {
        require_graphics("window");
        // Corners that share an x or a y would span a window of no width or no height, so the old
        // window is never replaced by one.
        if (first.x == second.x || first.y == second.y) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "window");
        }
        window_ = CoordinateWindow(first, second);
    });
}

void Screen::clear() {
    // Needs no graphics mode, and leaves the window, the last point and the text colour as they
    // were.
    runtime_.request([&] { runtime_.machine().vga.clear(); });
}

void Screen::line(Point from, Point to, int colour, LineKind kind) {
    runtime_.request([&] {
        require_graphics("line");
        // An enumeration can hold a number outside its names, and the switch below would then
        // paint nothing without an error; hence the test by number.
        const auto code = static_cast<int>(kind);
        if (code < 0 || code > 2) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "line");
        }
        auto& vga = runtime_.machine().vga;
        const std::uint8_t c = stroke_colour(colour);
        switch (kind) {
            case LineKind::Line:
                raster::line(vga, to_pixel(from), to_pixel(to), c);
                break;
            case LineKind::Box:
                raster::box(vga, to_pixel(from), to_pixel(to), c);
                break;
            case LineKind::FilledBox:
                raster::filled_box(vga, to_pixel(from), to_pixel(to), c);
                break;
        }
        // Kept as the caller's point, not as its pixel, so a following line_to starts from the
        // unrounded position.
        last_point_ = to;
    });
}

void Screen::line_to(Point to, int colour) {
    // Since line moves last_point_ to its end, a chain of these calls draws a connected path.
    line(last_point_, to, colour);
}

void Screen::circle(Point centre, double radius, int colour) {
    runtime_.request([&] {
        require_graphics("circle");
        // Stricter than the other strokes: a colour below kCurrentColour is an error here, where
        // stroke_colour alone would fold it into 0 to 15.
        if (colour < kCurrentColour || radius < 0) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "circle");
        }
        // The horizontal scale alone sets the radius, so the ring is equally wide and high in
        // pixels whatever the window's vertical scale.
        const std::int64_t pixel_radius = round_to_integer(window_.scale_length_x(radius));
        // Tested after rounding: a scaled radius of 32767.4 passes, 32767.5 rounds to 32768 and
        // overflows.
        if (pixel_radius > 32767) {
            runtime_.fail(RunTimeError::Overflow, "circle");
        }
        raster::circle(runtime_.machine().vga, to_pixel(centre), pixel_radius,
                       stroke_colour(colour));
        last_point_ = centre;
    });
}

// The common body of both fills. The border goes through stroke_colour as well, so kCurrentColour
// can stand for either colour.
void Screen::fill_from(Point start, int colour, int border) {
    runtime_.request([&] {
        require_graphics("paint");
        raster::flood_fill(runtime_.machine().vga, to_pixel(start), stroke_colour(colour),
                           stroke_colour(border));
        last_point_ = start;
    });
}

void Screen::flood_fill(Point start, int colour, int border) {
    fill_from(start, colour, border);
}

void Screen::flood_fill_at_last_point(int colour, int border) {
    fill_from(last_point_, colour, border);
}

void Screen::set_pixel(Point at, int colour) {
    runtime_.request([&] {
        require_graphics("pset");
        raster::plot(runtime_.machine().vga, to_pixel(at), stroke_colour(colour));
        // Moves even when the pixel lies off the screen and nothing is painted.
        last_point_ = at;
    });
}

int Screen::read_pixel(Point at) {
    return runtime_.request([&] {
        require_graphics("point");
        const PixelPoint p = to_pixel(at);
        // Tested before the casts to int, so that only coordinates on the screen are narrowed.
        // Other points read as -1, which no colour can be.
        const bool visible = p.x >= 0 && p.x < kScreenWidth && p.y >= 0 && p.y < kScreenHeight;
        return visible ? static_cast<int>(runtime_.machine().vga.pixel(static_cast<int>(p.x),
                                                                       static_cast<int>(p.y)))
                       : -1;
    });
}

void Screen::capture(Point first, Point second, ImageBuffer& buffer) {
    runtime_.request([&] {
        require_graphics("capture");
        const PixelPoint a = to_pixel(first);
        const PixelPoint b = to_pixel(second);
        // The corners may come in either order; sorting x and y separately also handles a pair
        // given as top right and bottom left.
        const PixelPoint top_left{std::min(a.x, b.x), std::min(a.y, b.y)};
        const PixelPoint bottom_right{std::max(a.x, b.x), std::max(a.y, b.y)};
        const bool on_screen = top_left.x >= 0 && top_left.y >= 0 &&
                               bottom_right.x < kScreenWidth && bottom_right.y < kScreenHeight;
        // Both corners belong to the picture, hence the 1: columns 10 to 17 are 8 pixels wide.
        const int width = static_cast<int>(bottom_right.x - top_left.x + 1);
        const int height = static_cast<int>(bottom_right.y - top_left.y + 1);
        // The size is worked out only for a rectangle on the screen. A picture of 9 x 2 needs 4 +
        // 2 * 4 * 2 = 20 bytes. This must precede store_rows, which writes without looking at the
        // buffer's length.
        if (!on_screen || ImageBuffer::bytes_needed(width, height) > buffer.size_bytes()) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "capture");
        }
        const auto& vga = runtime_.machine().vga;
        buffer.store_rows(width, height, [&](int y) {
            return vga.pixels(static_cast<int>(top_left.x), static_cast<int>(top_left.y) + y,
                              width);
        });
    });
}

void Screen::stamp(Point top_left, const ImageBuffer& buffer, StampAction action) {
    runtime_.request([&] {
        require_graphics("stamp");
        const PixelPoint at = to_pixel(top_left);
        const int width = buffer.width();
        const int height = buffer.height();
        // The size comes from the buffer's own first two words. At x 600 a picture 40 wide still
        // fits, at 601 it does not. An empty buffer reads as 0 x 0 but fails, as even the header
        // takes 4 bytes.
        const bool fits = at.x >= 0 && at.y >= 0 && at.x + width <= kScreenWidth &&
                          at.y + height <= kScreenHeight &&
                          ImageBuffer::bytes_needed(width, height) <= buffer.size_bytes();
        const auto code = static_cast<int>(action);
        if (!fits || code < 0 || code > 4) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "stamp");
        }
        auto& vga = runtime_.machine().vga;
        const int left = static_cast<int>(at.x);
        std::array<std::uint8_t, kScreenWidth> row{};
        // The fit test above keeps the width within the screen's, so one row array serves pictures
        // of every permitted size.
        const auto pictures = std::span(row).first(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            const int screen_y = static_cast<int>(at.y) + y;
            buffer.row(y, pictures);
            // The screen's row has to be read before write_span replaces it, and the picture's row
            // loaded before both.
            combine(action, vga.pixels(left, screen_y, width), pictures);
            vga.write_span(left, screen_y, pictures);
        }
    });
}

void Screen::set_text_colour(int colour) {
    runtime_.request([&] {
        // No folding here, unlike stroke_colour: 16 is an error. The colour set is also what
        // kCurrentColour draws with afterwards.
        if (colour < 0 || colour > 15) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "colour");
        }
        runtime_.set_text_colour(static_cast<std::uint8_t>(colour));
    });
}

void Screen::locate(int row, int column) {
    runtime_.request([&] {
        // Rows and columns count from 1, and a position outside the text screen ends the program
        // before the cursor moves.
        if (row < 1 || row > platform::kTextRows || column < 1 || column > platform::kTextColumns) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "locate");
        }
        runtime_.machine().vga.set_cursor({row, column});
    });
}

void Screen::print(std::string_view text) {
    // print_line makes no request itself, so the break check and the time for the whole line come
    // from this one.
    runtime_.request([&] { runtime_.print_line(text); });
}

void Screen::reset_palette() {
    runtime_.request([&] { runtime_.machine().vga.reset_palette(); });
}

}  // namespace plim::services
