/*
 * Draws shapes, text art and other canvases into one row-by-row array of colour numbers, where a
 * later drawing overwrites an earlier one. Ellipses, art and pastes go through `set`, which drops
 * points off the canvas, so they may hang over an edge; rectangles clamp their bounds instead and
 * write directly. Lines are built from ellipses.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace plim::pictures {
namespace {

// The colour a pixel-art character stands for, or -1 for '.'.
int art_colour(char ch) {
    // '7' gives 7 and 'c' gives 2 + 10 = 12; capitals fall through to -1 and leave the pixel
    // alone, like '.'.
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return -1;
}

}  // namespace

Canvas::Canvas(int width, int height, std::uint8_t colour)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour) {}

void Canvas::set(int x, int y, std::uint8_t colour) {
    // Without this test a point off the left edge would land in the row above: on a canvas 640
    // wide, (-1, 1) has index 639.
    if (contains(x, y)) {
        pixels_[index(x, y)] = colour;
    }
}

void Canvas::fill_rectangle(int left, int top, int right, int bottom, std::uint8_t colour) {
    for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) {
            pixels_[index(x, y)] = colour;
        }
    }
}

void Canvas::fill_ellipse(double centre_x, double centre_y, double radius_x, double radius_y,
                          std::uint8_t colour) {
    // The box is rounded outwards and the test below decides: centre 2.5 with radius 1 tries
    // columns 1 to 4, and on the middle row 1.5, 2.5 and 3.5 pass while 4.5 fails.
    const int top = static_cast<int>(std::floor(centre_y - radius_y));
    const int bottom = static_cast<int>(std::ceil(centre_y + radius_y));
    const int left = static_cast<int>(std::floor(centre_x - radius_x));
    const int right = static_cast<int>(std::ceil(centre_x + radius_x));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double dx = (x + 0.5 - centre_x) / radius_x;
            const double dy = (y + 0.5 - centre_y) / radius_y;
            if (dx * dx + dy * dy <= 1.0) {
                set(x, y, colour);
            }
        }
    }
}

void Canvas::draw_line(double x0, double y0, double x1, double y1, double thickness,
                       std::uint8_t colour) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Discs at most half a pixel apart leave no gaps: length 10 takes 20 steps. The minimum of 1
    // keeps a line of no length from dividing by zero below.
    const int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
    for (int step = 0; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        fill_ellipse(x0 + t * (x1 - x0), y0 + t * (y1 - y0), thickness / 2, thickness / 2, colour);
    }
}

void Canvas::draw_art(PixelArt art, int left, int top) {
    int y = top;
    for (const std::string_view row : art) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (const int colour = art_colour(row[column]); colour >= 0) {
                set(left + static_cast<int>(column), y, static_cast<std::uint8_t>(colour));
            }
        }
        ++y;
    }
}

void Canvas::draw_art_mirrored(PixelArt art, int left, int top) {
    int y = top;
    for (const std::string_view row : art) {
        // Taken from each row's own length, so rows of unequal length line up on the left, not on
        // a common axis.
        const int right = left + static_cast<int>(row.size()) - 1;
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (const int colour = art_colour(row[column]); colour >= 0) {
                set(right - static_cast<int>(column), y, static_cast<std::uint8_t>(colour));
            }
        }
        ++y;
    }
}

// Walks the enlarged pixels and divides back: at scale 4, columns 0 to 3 read source column 0. No
// colour is transparent.
void Canvas::paste(const Canvas& source, int left, int top, int scale) {
    for (int y = 0; y < source.height() * scale; ++y) {
        for (int x = 0; x < source.width() * scale; ++x) {
            set(left + x, top + y, source.at(x / scale, y / scale));
        }
    }
}

}  // namespace plim::pictures
