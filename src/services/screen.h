#pragma once
// The screen services the program draws with: mode, coordinate window, lines and boxes, circles,
// flood fill, pixels, capture and stamp of image buffers, text colour, cursor, print, palette.
// Every call is one request of the run-time; points are logical, in the coordinate window.

#include <cstdint>
#include <string_view>

#include "services/coordinate_window.h"
#include "services/image_buffer.h"
#include "services/runtime.h"

namespace plim::services {

// Colour -1 is the current drawing colour; otherwise the low 8 bits count, and above 15 is 15.
inline constexpr int kCurrentColour = -1;

enum class LineKind : int { Line = 0, Box = 1, FilledBox = 2 };

// How a stamped pixel combines with the screen's.
enum class StampAction : int { Or = 0, And = 1, Inverted = 2, Replace = 3, Xor = 4 };

class Screen {
public:
    explicit Screen(RunTime& runtime) : runtime_(runtime) {}

    // The 640 x 480 16-colour graphics mode: cleared, standard palette, no window.
    void set_graphics_mode();
    // Logical `first` at the top-left pixel and `second` at the bottom-right one, y downward.
    void set_window(Point first, Point second);
    void clear();

    void line(Point from, Point to, int colour, LineKind kind = LineKind::Line);
    // A line from the last point.
    void line_to(Point to, int colour);
    void circle(Point centre, double radius, int colour);
    void flood_fill(Point start, int colour, int border);
    void flood_fill_at_last_point(int colour, int border);
    void set_pixel(Point at, int colour);
    // The colour at the point, or -1 off the screen.
    int read_pixel(Point at);

    // Both corners included.
    void capture(Point first, Point second, ImageBuffer& buffer);
    void stamp(Point top_left, const ImageBuffer& buffer, StampAction action);

    void set_text_colour(int colour);
    // Row 1 to 30, column 1 to 80.
    void locate(int row, int column);
    void print(std::string_view text);
    void reset_palette();

    Point last_point() const { return last_point_; }

private:
    std::uint8_t stroke_colour(int colour) const;
    void require_graphics(std::string_view where);
    PixelPoint to_pixel(Point p) const { return window_.to_pixel(p); }
    void fill_from(Point start, int colour, int border);

    RunTime& runtime_;
    CoordinateWindow window_{};
    Point last_point_{};
};

}  // namespace plim::services
